/*
 * Turns a dotted path into steps and walks a JSON value along them, returning the text of the
 * scalar it reaches. stepsOf splits the path once. walk then descends one step per call: an index
 * picks an array element, and a key picks an object member. A key that meets an array is tried
 * against every element, and the first non-empty result is kept. scalarText formats the value at
 * the end, and findInText parses JSON text first and then calls find.
 */
#include "JsonPath.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QRegularExpression>
#include <cmath>

namespace {

struct Step {
    QString key; // empty for a bare index
    qsizetype index = -1;
};

// Each dotted part is a key followed by any number of bracketed indexes. For example,
// "items[0][2]" gives the key items, then index 0, then index 2, and "[3]" gives the index alone.
// A part that does not fit this form, such as "a[x]", is kept whole as a key.
QList<Step> stepsOf(const QString& path) {
    static const QRegularExpression indexed(QStringLiteral(R"(^([^\[]*)((?:\[[0-9]+\])*)$)"));
    static const QRegularExpression index(QStringLiteral(R"(\[([0-9]+)\])"));
    QList<Step> steps;
    for (const QString& part : path.split(u'.', Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch match = indexed.match(part);
        if (!match.hasMatch()) {
            steps.append({part, -1});
            continue;
        }
        if (!match.captured(1).isEmpty())
            steps.append({match.captured(1), -1});
        for (auto it = index.globalMatch(match.captured(2)); it.hasNext();)
            steps.append({QString(), it.next().captured(1).toLongLong()});
    }
    return steps;
}

// The array branch does not advance the step when it searches by key, so each element is tried
// against the same key. A bare index on an object leads nowhere.
QString walk(const QJsonValue& value, const QList<Step>& steps, qsizetype at) {
    if (at == steps.size())
        return JsonPath::scalarText(value);
    const Step& step = steps.at(at);
    if (value.isArray()) {
        const QJsonArray array = value.toArray();
        if (step.key.isEmpty())
            return step.index < array.size() ? walk(array.at(step.index), steps, at + 1)
                                             : QString();
        for (const QJsonValue& element : array)
            if (QString found = walk(element, steps, at); !found.isEmpty())
                return found;
        return {};
    }
    if (!value.isObject() || step.key.isEmpty())
        return {};
    return walk(value.toObject().value(step.key), steps, at + 1);
}

} // namespace

QString JsonPath::scalarText(const QJsonValue& value) {
    if (value.isString())
        return value.toString();
    if (value.isDouble()) {
        const double number = value.toDouble();
        // 2^53 is the limit below which a double holds every integer exactly. So 12.0 gives "12",
        // while 12.5 gives "12.50".
        if (std::floor(number) == number && std::fabs(number) < 9007199254740992.0)
            return QString::number(static_cast<qint64>(number));
        return QString::number(number, 'f', 2);
    }
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return {};
}

QString JsonPath::find(const QJsonValue& root, const QString& path) {
    return walk(root, stepsOf(path), 0);
}

QString JsonPath::findInText(QStringView json, const QString& path) {
    const QJsonDocument document = QJsonDocument::fromJson(json.trimmed().toUtf8());
    if (document.isNull())
        return {};
    return find(document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object()),
                path);
}
