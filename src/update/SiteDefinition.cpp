/*
 * Turns a site's JSON description into compiled matchers and reads item fields from pages with
 * them. fromJson() checks the required keys, compiles the anchored address pattern and parses each
 * field into an ordered list of ways; a way may combine a regex pattern, a css or xpath selector,
 * a JSON-LD path and a meta name. When a page is read, find() tries a field's ways in order, and
 * apply() tries one way's sources in order. finish() then applies remove, money reading and map to
 * the text found. CURRENCY has its own rule, which falls back to the currency read beside the
 * HIGHBID price.
 */
#include "SiteDefinition.h"

#include "ClosingTime.h"
#include "CssSelector.h"
#include "Currency.h"
#include "FieldCleaner.h"
#include "JsonPath.h"
#include "PageMetadata.h"
#include "ParsedPage.h"
#include "PriceReader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace {

// Field patterns ignore case and let '.' cross line breaks, so a capture can span several lines of
// markup.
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
    // optimize() compiles the pattern now rather than on its first match.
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
    // A root that is an array or scalar gives an empty object here, which then fails the
    // required-key check.
    const QJsonObject root = document.object();
    SiteDefinition site;
    site.m_source = root.value(QStringLiteral("source")).toString();
    // name defaults to source when it is absent or not a string.
    site.m_name = root.value(QStringLiteral("name")).toString(site.m_source);
    site.m_itemUrl = root.value(QStringLiteral("itemUrl")).toString();
    site.m_fallback = root.value(QStringLiteral("fallback")).toBool();
    const QString address = root.value(QStringLiteral("address")).toString();
    if (site.m_source.isEmpty() || address.isEmpty() || site.m_itemUrl.isEmpty()) {
        fault = QStringLiteral("\"source\", \"address\" and \"itemUrl\" are required");
        return std::nullopt;
    }
    // The pattern is first compiled as written, so an error message quotes the text from the site
    // file rather than its anchored wrapper.
    if (!compiled(address, QRegularExpression::NoPatternOption, fault))
        return std::nullopt;
    // Anchoring makes itemOf accept an address only when the pattern matches it from start to end.
    const auto addressPattern = compiled(QRegularExpression::anchoredPattern(address),
                                         QRegularExpression::NoPatternOption, fault);
    if (!addressPattern)
        return std::nullopt;
    // itemOf reads the identifier from the group named item, so a pattern without that group is
    // refused here rather than when a page is read.
    if (!addressPattern->namedCaptureGroups().contains(QStringLiteral("item"))) {
        fault = QStringLiteral("\"address\" has no group named \"item\"");
        return std::nullopt;
    }
    site.m_address = *addressPattern;

    const QJsonObject fields = root.value(QStringLiteral("fields")).toObject();
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        QList<Way> ways;
        if (!parseField(it.value(), ways, fault)) {
            // One bad way rejects the whole file, and the error text is prefixed with the field
            // name, e.g. "field HIGHBID: bad regular expression ...".
            fault = QStringLiteral("field %1: %2").arg(it.key(), fault);
            return std::nullopt;
        }
        site.m_fields.insert(it.key(), ways);
    }
    return site;
}

bool SiteDefinition::parseField(const QJsonValue& value, QList<Way>& ways, QString& fault) {
    // A single object is treated as a one-way list, so {"css": ...} and [{"css": ...}] mean the
    // same.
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

// An object may give several ways at once; they are tried as pattern, css or xpath, jsonld,
// meta.
std::optional<SiteDefinition::Way> SiteDefinition::parseWay(const QJsonObject& object,
                                                            QString& fault) {
    Way way;
    if (object.contains(QStringLiteral("pattern"))) {
        const auto pattern =
            compiled(object.value(QStringLiteral("pattern")).toString(), kFieldOptions, fault);
        if (!pattern)
            return std::nullopt;
        // selected() returns capture group 1, so a pattern without a group could never give text.
        if (pattern->captureCount() < 1) {
            fault = QStringLiteral("\"pattern\" needs a capture group");
            return std::nullopt;
        }
        way.pattern = *pattern;
    }
    if (!parseSelector(object, way, fault))
        return std::nullopt;
    way.jsonLd = object.value(QStringLiteral("jsonld")).toString();
    way.jsonLdType = object.value(QStringLiteral("type")).toString();
    way.meta = object.value(QStringLiteral("meta")).toString();
    // A css way counts through way.xpath, since parseSelector compiles the css as its XPath
    // translation.
    if (way.pattern.pattern().isEmpty() && !way.xpath && way.jsonLd.isEmpty() &&
        way.meta.isEmpty()) {
        fault = QStringLiteral("needs \"pattern\", \"css\", \"xpath\", \"jsonld\" or \"meta\"");
        return std::nullopt;
    }
    way.json = object.value(QStringLiteral("json")).toString();
    // json reads a path inside the text a pattern or selector picked out; JSON-LD and meta values
    // are not read through it.
    if (!way.json.isEmpty() && way.pattern.pattern().isEmpty() && !way.xpath) {
        fault = QStringLiteral("\"json\" reads what \"pattern\", \"css\" or \"xpath\" selects");
        return std::nullopt;
    }
    if (object.contains(QStringLiteral("remove"))) {
        way.remove =
            compiled(object.value(QStringLiteral("remove")).toString(), kFieldOptions, fault);
        if (!way.remove)
            return std::nullopt;
    }
    // money, currency and map are kept for finish() and metadata(). A map value that is not a
    // string becomes an empty string.
    way.money = object.value(QStringLiteral("money")).toBool();
    way.currency = object.value(QStringLiteral("currency")).toString();
    const QJsonObject map = object.value(QStringLiteral("map")).toObject();
    for (auto it = map.begin(); it != map.end(); ++it)
        way.map.insert(it.key(), it.value().toString());
    return way;
}

// "css" or "xpath", with "attr": the ways that read the parsed document.
bool SiteDefinition::parseSelector(const QJsonObject& object, Way& way, QString& fault) {
    const bool css = object.contains(QStringLiteral("css"));
    const bool xpath = object.contains(QStringLiteral("xpath"));
    if (css && xpath) {
        fault = QStringLiteral("a way has either \"css\" or \"xpath\", not both");
        return false;
    }
    // When css is given, its translation replaces the xpath text, so both kinds end up compiled as
    // one XPathQuery.
    QString expression = object.value(QStringLiteral("xpath")).toString();
    if (css) {
        way.css = object.value(QStringLiteral("css")).toString();
        const auto translated = CssSelector::toXPath(way.css, fault);
        if (!translated)
            return false;
        expression = *translated;
    }
    way.attribute = object.value(QStringLiteral("attr")).toString();
    // attr without a selector is refused. A way with neither selector simply does no document
    // lookup.
    if (!css && !xpath) {
        if (!way.attribute.isEmpty()) {
            fault = QStringLiteral("\"attr\" needs \"css\" or \"xpath\"");
            return false;
        }
        return true;
    }
    way.xpath = XPathQuery::compile(expression, fault);
    return way.xpath.has_value();
}

std::optional<QString> SiteDefinition::itemOf(const QString& address) const {
    const QRegularExpressionMatch match = m_address.match(address);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(QStringLiteral("item"));
}

// {item} is percent-encoded into the address; {address} stands for an identifier that is
// itself the whole page address.
QString SiteDefinition::itemUrl(const QString& itemId) const {
    QString url = m_itemUrl;
    // {item} is percent-encoded, so "a/b" becomes "a%2Fb" and cannot add a path segment; {address}
    // is inserted as it stands.
    return url.replace(QStringLiteral("{item}"), QString::fromUtf8(QUrl::toPercentEncoding(itemId)))
        .replace(QStringLiteral("{address}"), itemId);
}

SiteDefinition::Found SiteDefinition::find(const ParsedPage& page, const QString& fieldName) const {
    // CURRENCY is read only by its own rule, never by the loop below.
    if (fieldName == QStringLiteral("CURRENCY"))
        return findCurrency(page);
    for (const Way& way : m_fields.value(fieldName)) {
        Found found = apply(way, page);
        // ENDS text is rewritten through ClosingTime before the emptiness check, so the next way
        // is tried whenever the rewritten text is empty.
        if (fieldName == QStringLiteral("ENDS"))
            found.text = ClosingTime::text(ClosingTime::parse(found.text));
        if (!found.text.isEmpty())
            return found;
    }
    return {};
}

// The site's own word wins; else the currency of the price the high bid was read from.
SiteDefinition::Found SiteDefinition::findCurrency(const ParsedPage& page) const {
    for (const Way& way : m_fields.value(QStringLiteral("CURRENCY"))) {
        const Found found = apply(way, page);
        // Only a code that Currency::recognise accepts ends the search; any other text moves on to
        // the next way.
        if (const QString code = Currency::recognise(found.text); !code.isEmpty())
            return {code, found.way, code};
    }
    // A money way's finish() recognises a currency beside the price, and find() for HIGHBID
    // carries it out, together with that price's way.
    const Found price = find(page, QStringLiteral("HIGHBID"));
    if (price.currency.isEmpty())
        return {};
    return {price.currency, price.way, price.currency};
}

// The raw text that the way's pattern or selector picks out of the page, before cleaning:
// markup from a pattern, text from the parsed document.
SiteDefinition::Found SiteDefinition::selected(const Way& way, const ParsedPage& page,
                                               bool& markup) {
    // A pattern runs on the full text, not the skeleton, so it can match inside scripts and
    // comments. When it finds nothing, the way's selector, if any, is tried next.
    if (!way.pattern.pattern().isEmpty()) {
        const QRegularExpressionMatch match =
            way.pattern.match(page.text(), 0, QRegularExpression::NormalMatch,
                              QRegularExpression::DontCheckSubjectStringMatchOption);
        markup = true;
        if (match.hasMatch() && !match.capturedView(1).isEmpty())
            return {match.captured(1), QStringLiteral("pattern ") + way.pattern.pattern(), {}};
    }
    // markup is reset because document text is already extracted from tags, so collapsing spaces
    // is enough for it.
    markup = false;
    if (!way.xpath)
        return {};
    const QString name = way.css.isEmpty() ? QStringLiteral("xpath ") + way.xpath->expression()
                                           : QStringLiteral("css ") + way.css;
    // page.document() parses the page only when the first selector way reaches it; later ways
    // share that parse.
    return {page.document().first(*way.xpath, way.attribute), name, {}};
}

SiteDefinition::Found SiteDefinition::apply(const Way& way, const ParsedPage& page) {
    bool markup = false;
    // Sources are tried in turn: selected text, then JSON-LD, then meta. A source whose finished
    // text is empty falls through to the next.
    if (const Found raw = selected(way, page, markup); !raw.text.isEmpty()) {
        const QString text =
            !way.json.isEmpty()
                ? FieldCleaner::collapseSpaces(JsonPath::findInText(raw.text, way.json))
            : markup ? FieldCleaner::clean(raw.text)
                     : FieldCleaner::collapseSpaces(raw.text);
        const QString name =
            way.json.isEmpty() ? raw.way : raw.way + QStringLiteral(" json ") + way.json;
        QString currency;
        if (QString finished = finish(way, text, &currency); !finished.isEmpty())
            return {finished, name, currency};
    }
    if (!way.jsonLd.isEmpty()) {
        // The lambda goes to metadata() so the currency is looked up with the same @type filter as
        // the value.
        const auto lookUp = [&](const QString& path) {
            return PageMetadata::jsonLd(page.text(), path, way.jsonLdType);
        };
        if (Found found =
                metadata(way, lookUp(way.jsonLd), QStringLiteral("jsonld ") + way.jsonLd, lookUp);
            !found.text.isEmpty())
            return found;
    }
    if (!way.meta.isEmpty()) {
        const auto lookUp = [&](const QString& name) {
            return PageMetadata::meta(page.text(), name);
        };
        if (Found found =
                metadata(way, lookUp(way.meta), QStringLiteral("meta ") + way.meta, lookUp);
            !found.text.isEmpty())
            return found;
    }
    return {};
}

// A value of the page's JSON-LD or meta tags; a price without a currency of its own takes the
// one the way's "currency" names, looked up the same way.
SiteDefinition::Found
SiteDefinition::metadata(const Way& way, const QString& value, const QString& name,
                         const std::function<QString(const QString&)>& lookUp) {
    QString currency;
    const QString text = finish(way, FieldCleaner::clean(value), &currency);
    if (text.isEmpty())
        return {};
    // Only a money way that names a currency path looks one up, e.g. jsonld offers.price with
    // currency offers.priceCurrency reads the code stored beside the price.
    if (currency.isEmpty() && way.money && !way.currency.isEmpty())
        currency = Currency::recognise(lookUp(way.currency));
    return {text, name, currency};
}

// Applies the way's clean-up, money reading and map to the cleaned text.
// Nothing found stays nothing, whatever the map says of other text.
QString SiteDefinition::finish(const Way& way, QString text, QString* currency) {
    if (text.isEmpty())
        return text;
    // remove runs first, so the price reader and the map see the text with the matches gone.
    if (way.remove)
        text = text.remove(*way.remove).trimmed();
    if (way.money) {
        // The currency is recognised before toCents reduces the text to digits: "US $1,234.50"
        // gives "123450", and its code comes from the original text.
        if (currency)
            *currency = Currency::recognise(text);
        text = PriceReader::toCents(text);
    }
    if (!way.map.isEmpty()) {
        // The map is matched against the finished text, in cents for money. Unlisted text takes
        // the "*" entry when there is one, else stays as it is; {"1":"yes","*":"no"} turns "2"
        // into "no".
        if (const auto found = way.map.constFind(text); found != way.map.constEnd())
            return *found;
        return way.map.value(QStringLiteral("*"), text);
    }
    return text;
}
