#pragma once

#include "AuctionItem.h"

#include <QList>
#include <memory>

// The watch list: ordered, positions counted from 1, no keys. Records are shared, never copied.
class AuctionCollection {
public:
    using ItemPtr = std::shared_ptr<AuctionItem>;

    qsizetype Count() const { return m_items.size(); }
    // Throws AppError(SubscriptOutOfRange) for a position outside 1 to Count().
    ItemPtr Item(qsizetype position) const;
    void Add(ItemPtr item);
    void Remove(qsizetype position);
    void reserve(qsizetype size) { m_items.reserve(size); }

private:
    void checkPosition(qsizetype position) const;

    QList<ItemPtr> m_items;
};
