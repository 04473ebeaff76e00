#include "SiteDefinition.h"

#include "FieldCleaner.h"
#include "PageMetadata.h"
#include "PriceReader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace {

constexpr auto kFieldOptions =
    QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption;

std::optional<QRegularExpression>
compiled(const QString& pattern, QRegularExpression::PatternOptions options, QString& fault) {
    QRegularExpression expression(pattern, options);
    if (!expression.isValid()) {
        fault = QStringLiteral("bad regular expression \"%1\": %2")
                    .arg(pattern, expression.errorString());
        return std::nullopt;
    }
    expression.optimize();
    return expression;
}

} // namespace

std::optional<SiteDefinition> SiteDefinition::fromJson(const QByteArray& json, QString& fault) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError) {
        fault =
            QStringLiteral("not JSON: %1 at offset %2").arg(error.errorString()).arg(error.offset);
        return std::nullopt;
    }
    const QJsonObject root = document.object();
    SiteDefinition site;
    site.m_source = root.value(QStringLiteral("source")).toString();
    site.m_name = root.value(QStringLiteral("name")).toString(site.m_source);
    site.m_itemUrl = root.value(QStringLiteral("itemUrl")).toString();
    const QString address = root.value(QStringLiteral("address")).toString();
    if (site.m_source.isEmpty() || address.isEmpty() || site.m_itemUrl.isEmpty()) {
        fault = QStringLiteral("\"source\", \"address\" and \"itemUrl\" are required");
        return std::nullopt;
    }
    if (!compiled(address, QRegularExpression::NoPatternOption, fault))
        return std::nullopt;
    const auto addressPattern = compiled(QRegularExpression::anchoredPattern(address),
                                         QRegularExpression::NoPatternOption, fault);
    if (!addressPattern)
        return std::nullopt;
    if (!addressPattern->namedCaptureGroups().contains(QStringLiteral("item"))) {
        fault = QStringLiteral("\"address\" has no group named \"item\"");
        return std::nullopt;
    }
    site.m_address = *addressPattern;

    const QJsonObject fields = root.value(QStringLiteral("fields")).toObject();
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        QList<Way> ways;
        if (!parseField(it.value(), ways, fault)) {
            fault = QStringLiteral("field %1: %2").arg(it.key(), fault);
            return std::nullopt;
        }
        site.m_fields.insert(it.key(), ways);
    }
    return site;
}

bool SiteDefinition::parseField(const QJsonValue& value, QList<Way>& ways, QString& fault) {
    const QJsonArray list = value.isArray() ? value.toArray() : QJsonArray{value};
    for (const QJsonValue& element : list) {
        if (!element.isObject()) {
            fault = QStringLiteral("each way must be an object");
            return false;
        }
        auto way = parseWay(element.toObject(), fault);
        if (!way)
            return false;
        ways.append(std::move(*way));
    }
    return true;
}

// An object may give several ways at once; they are tried as pattern, jsonld, meta.
std::optional<SiteDefinition::Way> SiteDefinition::parseWay(const QJsonObject& object,
                                                            QString& fault) {
    Way way;
    if (object.contains(QStringLiteral("pattern"))) {
        const auto pattern =
            compiled(object.value(QStringLiteral("pattern")).toString(), kFieldOptions, fault);
        if (!pattern)
            return std::nullopt;
        if (pattern->captureCount() < 1) {
            fault = QStringLiteral("\"pattern\" needs a capture group");
            return std::nullopt;
        }
        way.pattern = *pattern;
    }
    way.jsonLd = object.value(QStringLiteral("jsonld")).toString();
    way.meta = object.value(QStringLiteral("meta")).toString();
    if (way.pattern.pattern().isEmpty() && way.jsonLd.isEmpty() && way.meta.isEmpty()) {
        fault = QStringLiteral("needs \"pattern\", \"jsonld\" or \"meta\"");
        return std::nullopt;
    }
    if (object.contains(QStringLiteral("remove"))) {
        way.remove =
            compiled(object.value(QStringLiteral("remove")).toString(), kFieldOptions, fault);
        if (!way.remove)
            return std::nullopt;
    }
    way.money = object.value(QStringLiteral("money")).toBool();
    const QJsonObject map = object.value(QStringLiteral("map")).toObject();
    for (auto it = map.begin(); it != map.end(); ++it)
        way.map.insert(it.key(), it.value().toString());
    return way;
}

std::optional<QString> SiteDefinition::itemOf(const QString& address) const {
    const QRegularExpressionMatch match = m_address.match(address);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(QStringLiteral("item"));
}

QString SiteDefinition::itemUrl(const QString& itemId) const {
    QString url = m_itemUrl;
    return url.replace(QStringLiteral("{item}"),
                       QString::fromUtf8(QUrl::toPercentEncoding(itemId)));
}

QString SiteDefinition::field(const QString& page, const QString& fieldName) const {
    for (const Way& way : m_fields.value(fieldName))
        if (QString text = apply(way, page); !text.isEmpty())
            return text;
    return {};
}

QString SiteDefinition::apply(const Way& way, const QString& page) {
    if (!way.pattern.pattern().isEmpty()) {
        const QRegularExpressionMatch match =
            way.pattern.match(page, 0, QRegularExpression::NormalMatch,
                              QRegularExpression::DontCheckSubjectStringMatchOption);
        if (match.hasMatch())
            if (QString text = finish(way, FieldCleaner::clean(match.capturedView(1)));
                !text.isEmpty())
                return text;
    }
    if (!way.jsonLd.isEmpty())
        if (QString text = finish(way, FieldCleaner::clean(PageMetadata::jsonLd(page, way.jsonLd)));
            !text.isEmpty())
            return text;
    if (!way.meta.isEmpty())
        return finish(way, FieldCleaner::clean(PageMetadata::meta(page, way.meta)));
    return {};
}

// Applies the way's clean-up, money reading and map to the cleaned text.
QString SiteDefinition::finish(const Way& way, QString text) {
    if (way.remove)
        text = text.remove(*way.remove).trimmed();
    if (way.money)
        text = PriceReader::toCents(text);
    if (!way.map.isEmpty()) {
        if (const auto found = way.map.constFind(text); found != way.map.constEnd())
            return *found;
        return way.map.value(QStringLiteral("*"), text);
    }
    return text;
}
