/*
 * Reads values from a page's JSON-LD script blocks and <meta> tags with regular expressions over
 * the raw text, not from a parsed document. jsonLd() parses each ld+json block in page order. It
 * then searches the block either by path alone (findLd) or by path inside objects of a named @type
 * (findTyped), and the first non-empty value wins. meta() scans every <meta> tag, reads its
 * attributes with attribute() and returns the entity-decoded content of the first tag whose
 * property or name matches.
 */
#include "PageMetadata.h"

#include "FieldCleaner.h"
#include "JsonPath.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

// Skips Qt's check that the subject is valid UTF-16 on every match, which is why pages must hold
// no lone surrogates.
constexpr auto kNoCheck = QRegularExpression::DontCheckSubjectStringMatchOption;

// The value at the path in a JSON-LD block, looking into an @graph list when the block
// wraps its items in one.
QString findLd(const QJsonValue& value, const QString& path) {
    if (value.isArray()) {
        for (const QJsonValue& element : value.toArray())
            if (QString found = findLd(element, path); !found.isEmpty())
                return found;
        return {};
    }
    if (QString found = JsonPath::find(value, path); !found.isEmpty())
        return found;
    // A string or number becomes an empty object here, so it yields nothing and has no @graph to
    // look into.
    const QJsonObject object = value.toObject();
    return object.contains(QStringLiteral("@graph"))
               ? findLd(object.value(QStringLiteral("@graph")), path)
               : QString();
}

bool hasType(const QJsonObject& object, const QString& type) {
    const QJsonValue declared = object.value(QStringLiteral("@type"));
    if (declared.isArray())
        return declared.toArray().contains(QJsonValue(type));
    return declared.toString() == type;
}

// The path in the first object of the given @type, wherever it stands in the block.
QString findTyped(const QJsonValue& value, const QString& path, const QString& type) {
    if (value.isArray()) {
        for (const QJsonValue& element : value.toArray())
            if (QString found = findTyped(element, path, type); !found.isEmpty())
                return found;
        return {};
    }
    if (!value.isObject())
        return {};
    const QJsonObject object = value.toObject();
    // An object of another type is not read directly but is still searched below, so a typed
    // object nested in @graph or in another object is found.
    if (hasType(object, type))
        if (QString found = JsonPath::find(object, path); !found.isEmpty())
            return found;
    for (const QJsonValue& member : object)
        if (member.isObject() || member.isArray())
            if (QString found = findTyped(member, path, type); !found.isEmpty())
                return found;
    return {};
}

QString attribute(QStringView tag, QStringView name) {
    // Captures the name, then a double-quoted, single-quoted or bare value in groups 2 to 4. Only
    // one of those groups takes part, so joining all three gives the value. For example,
    // content='12' fills group 3 with "12" and leaves the others empty.
    static const QRegularExpression attributes(
        QStringLiteral(R"re(([a-zA-Z_:-]+)\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s>]+)))re"));
    for (auto it = attributes.globalMatch(tag); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.capturedView(1).compare(name, Qt::CaseInsensitive) == 0)
            return m.captured(2) + m.captured(3) + m.captured(4);
    }
    return {};
}

} // namespace

QString PageMetadata::jsonLd(QStringView page, const QString& dottedPath, const QString& type) {
    // Servers write the type attribute quoted or not.
    static const QRegularExpression script(
        QStringLiteral(
            R"(<script[^>]*type\s*=\s*["']?application/ld\+json["']?[^>]*>(.*?)</script>)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    for (auto it = script.globalMatch(page, 0, QRegularExpression::NormalMatch, kNoCheck);
         it.hasNext();) {
        // Invalid JSON gives a null document whose object() is empty, so a malformed block finds
        // nothing and the search goes on to the next block.
        const QJsonDocument document =
            QJsonDocument::fromJson(it.next().capturedView(1).trimmed().toUtf8());
        const QJsonValue root =
            document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
        const QString found =
            type.isEmpty() ? findLd(root, dottedPath) : findTyped(root, dottedPath, type);
        if (!found.isEmpty())
            return found;
    }
    return {};
}

QString PageMetadata::meta(QStringView page, const QString& name) {
    static const QRegularExpression metaTag(QStringLiteral("<meta\\s[^>]*>"),
                                            QRegularExpression::CaseInsensitiveOption);
    for (auto it = metaTag.globalMatch(page, 0, QRegularExpression::NormalMatch, kNoCheck);
         it.hasNext();) {
        const QStringView tag = it.next().capturedView(0);
        // Either attribute may match, ignoring case. A tag lacking an attribute gives an empty
        // string, which matches only an empty name.
        if (attribute(tag, u"property").compare(name, Qt::CaseInsensitive) == 0 ||
            attribute(tag, u"name").compare(name, Qt::CaseInsensitive) == 0)
            return FieldCleaner::decodeEntities(attribute(tag, u"content"));
    }
    return {};
}
