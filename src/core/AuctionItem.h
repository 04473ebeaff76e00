#pragma once

#include "ReadOutcome.h"

#include <QDateTime>
#include <QString>
#include <memory>
#include <optional>

// One watched item. A plain record: no validation, no conversion, no notification. How its
// page was last read, the currency of its amounts and the moment it closes are kept beside it,
// in memory only: they are read again from the page. They take no room until a page was read,
// as a list may hold a million items.
class AuctionItem {
public:
    AuctionItem() = default;
    AuctionItem(const AuctionItem& other);
    AuctionItem& operator=(const AuctionItem& other);
    AuctionItem(AuctionItem&&) noexcept = default;
    AuctionItem& operator=(AuctionItem&&) noexcept = default;
    ~AuctionItem();

    void setClosed(bool bClosed) { m_closed = bClosed; }
    bool Closed() const { return m_closed; }

    void setClosingDate(const QString& strClosingDate) { m_closingDate = strClosingDate; }
    QString ClosingDate() const { return m_closingDate; }

    void setHighestBid(bool bHighestBid) { m_highestBid = bHighestBid; }
    // Throws AppError(TypeMismatch) when the flag was never set.
    bool HighestBid() const;

    void setItemId(const QString& strItemId) { m_itemId = strItemId; }
    QString ItemId() const { return m_itemId; }

    void setSource(const QString& strSource) { m_source = strSource; }
    QString Source() const { return m_source; }

    void setDescription(const QString& strDescription) { m_description = strDescription; }
    QString Description() const { return m_description; }

    void setMyBid(const QString& strMyBid) { m_myBid = strMyBid; }
    QString MyBid() const { return m_myBid; }

    void setHighBidder(const QString& strHighBidder) { m_highBidder = strHighBidder; }
    QString HighBidder() const { return m_highBidder; }

    void setHighBid(const QString& strHighBid) { m_highBid = strHighBid; }
    QString HighBid() const { return m_highBid; }

    // ISO 4217; empty until a page named one since the program started.
    void setCurrency(const QString& code) { facts().currency = code; }
    QString Currency() const { return m_facts ? m_facts->currency : QString(); }
    // Invalid when the site gives none.
    void setEnds(const QDateTime& moment) { facts().ends = moment; }
    QDateTime Ends() const { return m_facts ? m_facts->ends : QDateTime(); }
    // The five-minute notice of this item's end has gone out.
    void setEndingNoticeSent(bool sent) { facts().endingNoticeSent = sent; }
    bool EndingNoticeSent() const { return m_facts && m_facts->endingNoticeSent; }

    void setLastRead(const ReadOutcome& outcome) { facts().lastRead = outcome; }
    const ReadOutcome& lastRead() const;

private:
    bool m_closed = false;
    QString m_itemId;
    QString m_source;
    QString m_myBid;
    QString m_highBidder;
    QString m_highBid;
    QString m_description;
    QString m_closingDate;
    std::optional<bool> m_highestBid;
    // What the last read of the page told, beyond the stored fields.
    struct PageFacts {
        ReadOutcome lastRead;
        QString currency;
        QDateTime ends;
        bool endingNoticeSent = false;
    };
    PageFacts& facts();

    std::unique_ptr<PageFacts> m_facts;
};
