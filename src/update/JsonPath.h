#pragma once

#include <QJsonValue>
#include <QString>

// A dotted path into JSON ("offers.price", "props.items[0].title"). A list met without an
// index is searched element by element; the first element that has the rest of the path wins.
class JsonPath {
public:
    // The text at the path: strings as they are, whole numbers without decimals, other
    // numbers with two, booleans as true or false; empty when the path leads nowhere.
    static QString find(const QJsonValue& root, const QString& path);
    // The same, in JSON text; empty when the text is not JSON.
    static QString findInText(QStringView json, const QString& path);
    static QString scalarText(const QJsonValue& value);
};
