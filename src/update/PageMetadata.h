#pragma once

#include <QJsonValue>
#include <QString>
#include <QStringView>

// Reads the machine-readable parts of a page: schema.org JSON-LD blocks and <meta> tags.
// Pages must be valid UTF-16 (no lone surrogates).
class PageMetadata {
public:
    // The value at a dotted path ("offers.price") in the first JSON-LD object that has it,
    // or in the first object of the given schema.org @type ("Product") when one is named.
    // Arrays along the way are searched element by element; numbers come back as text.
    static QString jsonLd(QStringView page, const QString& dottedPath, const QString& type = {});
    // The content of the first <meta property="name"> or <meta name="name">, entities decoded.
    static QString meta(QStringView page, const QString& name);
};
