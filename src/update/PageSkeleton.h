#pragma once

#include <QString>
#include <QStringView>

// The part of a page that the document ways read: the markup without comments and without the
// code inside <script> and <style> elements, which is most of a modern page and no field is
// read from. Scripts that carry JSON data (type application/json, application/ld+json, ...)
// keep their text, so a way can read an embedded page model.
class PageSkeleton {
public:
    static QString of(QStringView page);
};
