/*
 * Maps 1-based positions onto a list of shared records, checking each position before reading or
 * removing, and refusing null records.
 */
#include "AuctionCollection.h"

#include "AppError.h"

void AuctionCollection::checkPosition(qsizetype position) const {
    if (position < 1 || position > m_items.size())
        throw AppError(AppError::SubscriptOutOfRange, QStringLiteral("Subscript out of range"));
}

AuctionCollection::ItemPtr AuctionCollection::Item(qsizetype position) const {
    checkPosition(position);
    // Position 1 is index 0 of the list.
    return m_items.at(position - 1);
}

void AuctionCollection::Add(ItemPtr item) {
    if (!item)
        throw AppError(AppError::ObjectRequired, QStringLiteral("Object required"));
    m_items.append(std::move(item));
}

void AuctionCollection::Remove(qsizetype position) {
    checkPosition(position);
    m_items.removeAt(position - 1);
}
