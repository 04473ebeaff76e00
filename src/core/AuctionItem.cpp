/*
 * Gives the record a deep copy: page facts are duplicated, not shared, and are created only when
 * first written. Copy assignment builds a temporary copy and move-assigns it.
 */
#include "AuctionItem.h"

#include "AppError.h"

AuctionItem::AuctionItem(const AuctionItem& other)
    : m_closed(other.m_closed), m_itemId(other.m_itemId), m_source(other.m_source),
      m_myBid(other.m_myBid), m_highBidder(other.m_highBidder), m_highBid(other.m_highBid),
      m_description(other.m_description), m_closingDate(other.m_closingDate),
      m_highestBid(other.m_highestBid),
      m_facts(other.m_facts ? std::make_unique<PageFacts>(*other.m_facts) : nullptr) {}

AuctionItem& AuctionItem::operator=(const AuctionItem& other) {
    // The temporary owns fresh page facts, and moving it in frees the old ones.
    if (this != &other)
        *this = AuctionItem(other);
    return *this;
}

AuctionItem::~AuctionItem() = default;

AuctionItem::PageFacts& AuctionItem::facts() {
    if (!m_facts)
        m_facts = std::make_unique<PageFacts>();
    return *m_facts;
}

const ReadOutcome& AuctionItem::lastRead() const {
    // One shared empty outcome answers for every item whose page was never read, so reading
    // allocates nothing.
    static const ReadOutcome notYet;
    return m_facts ? m_facts->lastRead : notYet;
}

bool AuctionItem::HighestBid() const {
    if (!m_highestBid)
        throw AppError(AppError::TypeMismatch, QStringLiteral("Type mismatch"));
    return *m_highestBid;
}
