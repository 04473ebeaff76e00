/*
 * Reads an item's fields from a fetched page through the site engine and copies them into an
 * AuctionItem. read looks up each field by name and stops at an empty description. storeIn is used
 * after a successful read and sets every field except the highest-bid flag.
 */
#include "PageFields.h"

#include "AuctionItem.h"
#include "ClosingTime.h"
#include "SiteEngine.h"

std::optional<PageFields> PageFields::read(const SiteEngine& engine, const QString& page,
                                           const QString& source) {
    const auto field = [&](const char* name) {
        return engine.GetPageField(page, source, QString::fromLatin1(name));
    };
    PageFields fields;
    fields.description = field("DESCRIPTION");
    if (fields.description.isEmpty())
        return std::nullopt;
    // Letter case matters: only "No" closes the item.
    fields.closed = field("CURRENT") == QStringLiteral("No");
    // Fields other than the description may come back empty; they are stored as they come.
    fields.closingDate = field("DATE");
    fields.highBid = field("HIGHBID");
    fields.highBidder = field("HIGHBIDDER");
    fields.currency = field("CURRENCY");
    fields.ends = ClosingTime::parse(field("ENDS"));
    return fields;
}

void PageFields::storeIn(AuctionItem& item) const {
    item.setDescription(description);
    item.setClosed(closed);
    item.setClosingDate(closingDate);
    item.setHighBid(highBid);
    item.setHighBidder(highBidder);
    item.setCurrency(currency);
    item.setEnds(ends);
}
