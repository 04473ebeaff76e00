#pragma once

#include "UpdateCycle.h"

#include <QString>
#include <QTime>

class AuctionDummy;
class AuctionItem;

// Refreshes items from their pages and raises the bid alert; drives update passes from the
// application object's one-second timer.
class ItemUpdater : public UpdateCycle {
public:
    // Seconds between passes for each update-rate position; 0 means no pass at all.
    static int periodOf(int rateIndex);
    // "hh:mm AMPM" on the 12-hour clock with the locale's AM/PM designator.
    static QString tickerTime(const QTime& time);
    static QString alertText(const AuctionItem& item);

    explicit ItemUpdater(AuctionDummy& app);

    void UpdateItem(int intIndex) override;
    void UpdateTimer_Timer() override;

    int ticks() const { return m_intTicks; }
    bool busy() const { return m_bBusy; }

private:
    void refresh(int intIndex);
    QString fetch(const QString& address);
    void runPass();
    void beginPass();
    void finishPass();

    AuctionDummy& m_app;
    int m_intTicks = 0;
    bool m_bBusy = false;
};
