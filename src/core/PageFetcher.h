#pragma once

#include <QString>
#include <QStringList>

// Turns a page address into the page's text; empty text on any failure. Waits with events
// still delivered.
class PageFetcher {
public:
    // How the last fetch went: the server's HTTP status (0 when none answered), and why no
    // page came back, or why the page is an error page ("HTTP 404 Not Found").
    struct Outcome {
        int httpStatus = 0;
        QString failure;
    };

    virtual ~PageFetcher() = default;
    virtual QString FetchPage(const QString& address) = 0;
    virtual Outcome lastOutcome() const { return {}; }
    // An update pass is about to fetch these addresses one after another: a fetcher may
    // request them all at once and hand each page out when asked.
    virtual void beginPass(const QStringList& addresses) { static_cast<void>(addresses); }
    virtual void endPass() {}
    // The program is ending: requests under way stop, and waits end at once with no page.
    virtual void cancel() {}
};
