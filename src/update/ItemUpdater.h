#pragma once

#include "UpdateCycle.h"

#include <QHash>
#include <QSet>
#include <QString>

class AuctionDummy;
class AuctionItem;

// Refreshes items from their pages and announces what changed, the moment the monitored bid
// is beaten among it; drives update passes from the application object's one-second timer.
class ItemUpdater : public UpdateCycle {
    Q_OBJECT
public:
    static QString alertText(const AuctionItem& item);
    static QString siteWarningText(const QString& siteName);
    static QString endingNoticeText(const AuctionItem& item, qint64 secondsLeft);
    // Items closing within this long are refreshed every kEndingPeriod seconds between passes.
    static constexpr qint64 kEndingWindow = 600;
    static constexpr int kEndingPeriod = 30;
    // The notice of an item's end goes out this long before it.
    static constexpr qint64 kNoticeBefore = 300;
    // Passes in a row in which a site's pages arrived and none could be read, before the user
    // is told.
    static constexpr int kMissedPassesToWarn = 2;

    explicit ItemUpdater(AuctionDummy& app, QObject* parent = nullptr);

    void UpdateItem(int intIndex) override;
    void UpdateTimer_Timer() override;

    int ticks() const { return m_intTicks; }
    bool busy() const override { return m_bBusy; }

private:
    // Per site, over one pass: pages that arrived, and how many of them the site file read.
    struct SiteTally {
        int arrived = 0;
        int described = 0;
    };

    void refresh(int intIndex);
    QString fetch(const QString& address);
    void recordRead(AuctionItem& item, bool described, const QString& page);
    void warnOfUnreadableSites();
    void runPass();
    void refreshEnding();
    void noticeEndingItems();
    void beginPass();
    void finishPass();

    AuctionDummy& m_app;
    int m_intTicks = 0;
    int m_endingTicks = 0;
    bool m_bBusy = false;
    bool m_inPass = false;
    QHash<QString, SiteTally> m_passTally;
    QHash<QString, int> m_missedPasses;
    QSet<QString> m_warnedSites;
};
