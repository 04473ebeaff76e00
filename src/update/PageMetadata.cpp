#include "PageMetadata.h"

#include "FieldCleaner.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

constexpr auto kNoCheck = QRegularExpression::DontCheckSubjectStringMatchOption;

QString scalarText(const QJsonValue& value) {
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return QString::number(value.toDouble(), 'f', 2);
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return {};
}

QString find(const QJsonValue& value, const QStringList& path, qsizetype step) {
    if (value.isArray()) {
        for (const QJsonValue& element : value.toArray())
            if (QString found = find(element, path, step); !found.isEmpty())
                return found;
        return {};
    }
    if (step == path.size())
        return scalarText(value);
    if (!value.isObject())
        return {};
    const QJsonObject object = value.toObject();
    if (QString found = find(object.value(path.at(step)), path, step + 1); !found.isEmpty())
        return found;
    // A page may wrap its items in an @graph list.
    if (step == 0 && object.contains(QStringLiteral("@graph")))
        return find(object.value(QStringLiteral("@graph")), path, 0);
    return {};
}

QString attribute(QStringView tag, QStringView name) {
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

QString PageMetadata::jsonLd(QStringView page, const QString& dottedPath) {
    static const QRegularExpression script(
        QStringLiteral(
            R"(<script[^>]*type\s*=\s*["']application/ld\+json["'][^>]*>(.*?)</script>)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QStringList path = dottedPath.split(u'.');
    for (auto it = script.globalMatch(page, 0, QRegularExpression::NormalMatch, kNoCheck);
         it.hasNext();) {
        const QJsonDocument document =
            QJsonDocument::fromJson(it.next().capturedView(1).trimmed().toUtf8());
        const QJsonValue root =
            document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
        if (QString found = find(root, path, 0); !found.isEmpty())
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
        if (attribute(tag, u"property").compare(name, Qt::CaseInsensitive) == 0 ||
            attribute(tag, u"name").compare(name, Qt::CaseInsensitive) == 0)
            return FieldCleaner::decodeEntities(attribute(tag, u"content"));
    }
    return {};
}
