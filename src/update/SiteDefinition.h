#pragma once

#include "XPathQuery.h"

#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <functional>
#include <optional>

class ParsedPage;
class QJsonObject;
class QJsonValue;

// One auction site as a data file describes it: how its item addresses look, how an item's
// page address is built, and where each named field stands in a page.
class SiteDefinition {
public:
    // A field's text and the way that found it ("css h1.title"), or two empty texts.
    struct Found {
        QString text;
        QString way;
        QString currency; // what a money way read, as an ISO code
    };

    // Parses a site file; on failure returns nullopt and sets fault to a one-line reason.
    static std::optional<SiteDefinition> fromJson(const QByteArray& json, QString& fault);

    QString source() const { return m_source; }
    QString name() const { return m_name; }
    // A fallback site claims only addresses that no other site claims.
    bool fallback() const { return m_fallback; }
    // The item identifier when the whole address is one of this site's item addresses.
    std::optional<QString> itemOf(const QString& address) const;
    QString itemUrl(const QString& itemId) const;
    // Besides the five fields: "CURRENCY" (an ISO code: the site's own CURRENCY field, else
    // what the high bid's price showed) and "ENDS" (the closing moment in ISO 8601 with its
    // offset), both empty where the page does not say.
    Found find(const ParsedPage& page, const QString& fieldName) const;
    QString field(const ParsedPage& page, const QString& fieldName) const {
        return find(page, fieldName).text;
    }

private:
    // One way of finding a field; the first way that yields text wins.
    struct Way {
        QRegularExpression pattern;
        // From "css" (kept as written, to name the way) or "xpath".
        QString css;
        std::optional<XPathQuery> xpath;
        QString attribute;
        QString json;
        QString jsonLd;
        QString jsonLdType;
        QString meta;
        std::optional<QRegularExpression> remove;
        bool money = false;
        // Where the currency stands when the price text shows none: a path or a meta name of
        // the way's own kind.
        QString currency;
        QHash<QString, QString> map;
    };

    static std::optional<Way> parseWay(const QJsonObject& object, QString& fault);
    static bool parseSelector(const QJsonObject& object, Way& way, QString& fault);
    static bool parseField(const QJsonValue& value, QList<Way>& ways, QString& fault);
    static Found apply(const Way& way, const ParsedPage& page);
    static Found selected(const Way& way, const ParsedPage& page, bool& markup);
    static QString finish(const Way& way, QString text, QString* currency = nullptr);
    static Found metadata(const Way& way, const QString& value, const QString& name,
                          const std::function<QString(const QString&)>& lookUp);
    Found findCurrency(const ParsedPage& page) const;

    QString m_source;
    QString m_name;
    bool m_fallback = false;
    QRegularExpression m_address;
    QString m_itemUrl;
    QHash<QString, QList<Way>> m_fields;
};
