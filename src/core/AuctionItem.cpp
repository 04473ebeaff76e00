#include "AuctionItem.h"

#include "AppError.h"

bool AuctionItem::HighestBid() const {
    if (!m_highestBid)
        throw AppError(AppError::TypeMismatch, QStringLiteral("Type mismatch"));
    return *m_highestBid;
}
