#pragma once

#include <QString>
#include <QStringList>

// Turns a page address into the page's text; empty text on any failure. Waits with events
// still delivered.
class PageFetcher {
public:
    virtual ~PageFetcher() = default;
    virtual QString FetchPage(const QString& address) = 0;
    // An update pass is about to fetch these addresses one after another: a fetcher may
    // request them all at once and hand each page out when asked.
    virtual void beginPass(const QStringList& addresses) { static_cast<void>(addresses); }
    virtual void endPass() {}
};
