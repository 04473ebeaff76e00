#pragma once

#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <optional>

class QJsonObject;
class QJsonValue;

// One auction site as a data file describes it: how its item addresses look, how an item's
// page address is built, and where each named field stands in a page.
class SiteDefinition {
public:
    // Parses a site file; on failure returns nullopt and sets fault to a one-line reason.
    static std::optional<SiteDefinition> fromJson(const QByteArray& json, QString& fault);

    QString source() const { return m_source; }
    QString name() const { return m_name; }
    // The item identifier when the whole address is one of this site's item addresses.
    std::optional<QString> itemOf(const QString& address) const;
    QString itemUrl(const QString& itemId) const;
    // page must be valid UTF-16 (no lone surrogates).
    QString field(const QString& page, const QString& fieldName) const;

private:
    // One way of finding a field; the first way that yields text wins.
    struct Way {
        QRegularExpression pattern;
        QString jsonLd;
        QString meta;
        std::optional<QRegularExpression> remove;
        bool money = false;
        QHash<QString, QString> map;
    };

    static std::optional<Way> parseWay(const QJsonObject& object, QString& fault);
    static bool parseField(const QJsonValue& value, QList<Way>& ways, QString& fault);
    static QString apply(const Way& way, const QString& page);
    static QString finish(const Way& way, QString text);

    QString m_source;
    QString m_name;
    QRegularExpression m_address;
    QString m_itemUrl;
    QHash<QString, QList<Way>> m_fields;
};
