#pragma once

#include "ReadOutcome.h"

#include <QString>
#include <optional>

// One watched item. A plain record: no validation, no conversion, no notification. How its
// page was last read is kept beside it, in memory only.
class AuctionItem {
public:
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

    void setLastRead(const ReadOutcome& outcome) { m_lastRead = outcome; }
    const ReadOutcome& lastRead() const { return m_lastRead; }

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
    ReadOutcome m_lastRead;
};
