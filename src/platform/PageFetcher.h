#pragma once

#include <QString>

// Turns a page address into the page's text; empty text on any failure. Waits with events
// still delivered.
class PageFetcher {
public:
    virtual ~PageFetcher() = default;
    virtual QString FetchPage(const QString& address) = 0;
};
