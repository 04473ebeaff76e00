#pragma once

#include <QString>

// What the program asks of the auction-site engine: recognise item addresses, cut the site and
// item identifiers out of them, build an item's page address and read named fields of a page.
// Missing things come back as false or empty text, never as errors.
class SiteEngine {
public:
    virtual ~SiteEngine() = default;
    virtual bool IsItemUrl(const QString& address) const = 0;
    // strField: "SOURCE" or "ITEM".
    virtual QString GetUrlField(const QString& address, const QString& strField) const = 0;
    // strField: "DESCRIPTION", "CURRENT", "DATE", "HIGHBID" or "HIGHBIDDER".
    virtual QString GetPageField(const QString& page, const QString& source,
                                 const QString& strField) const = 0;
    virtual QString GetItemUrl(const QString& source, const QString& itemId) const = 0;
    // The site's name as its users know it, for messages.
    virtual QString siteName(const QString& source) const { return source; }
};
