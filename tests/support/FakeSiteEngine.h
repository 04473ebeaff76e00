#pragma once

#include "SiteEngine.h"

#include <QHash>

// An engine whose pages are keyed by item address: GetItemUrl gives "fake://<source>/<item>"
// and GetPageField reads "FIELD=value" lines of the page text.
class FakeSiteEngine : public SiteEngine {
public:
    bool IsItemUrl(const QString& address) const override {
        return address.startsWith(QStringLiteral("fake://"));
    }
    QString GetUrlField(const QString& address, const QString& field) const override {
        const QStringList parts = address.mid(7).split(u'/');
        if (parts.size() != 2)
            return {};
        return field == QStringLiteral("SOURCE") ? parts[0]
               : field == QStringLiteral("ITEM") ? parts[1]
                                                 : QString();
    }
    QString GetPageField(const QString& page, const QString&, const QString& field) const override {
        // The first matching line wins. A field such as BID does not match a BIDDER= line, because
        // the '=' must follow the name directly.
        for (const QString& line : page.split(u'\n'))
            if (line.startsWith(field + u'='))
                return line.mid(field.size() + 1);
        return {};
    }
    QString GetItemUrl(const QString& source, const QString& itemId) const override {
        return QStringLiteral("fake://%1/%2").arg(source, itemId);
    }
};
