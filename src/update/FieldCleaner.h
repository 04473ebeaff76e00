#pragma once

#include <QString>
#include <QStringView>

// Turns a piece of page markup into the plain text a user would read: tags removed, HTML
// entities decoded, white space collapsed to single spaces, trimmed.
class FieldCleaner {
public:
    static QString clean(QStringView markup);
    static QString decodeEntities(QStringView text);
    static QString removeTags(QStringView markup);
    // Runs of white space (no-break and ideographic spaces too) to one space, trimmed.
    static QString collapseSpaces(QStringView text);
};
