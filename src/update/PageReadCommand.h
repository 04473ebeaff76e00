#pragma once

#include "JsonSiteEngine.h"

#include <QString>

class PageFetcher;
class QTextStream;

// "gavelry --read-page": reads one item page the way an update pass would and prints what
// each field gave and which way found it, for whoever writes a site file. Touches no watch
// list and opens no window.
class PageReadCommand {
public:
    enum Status { Read = 0, NoDescription = 1, BadArgument = 2, NotFetched = 3 };

    PageReadCommand(JsonSiteEngine& engine, PageFetcher& fetcher, QTextStream& out,
                    QTextStream& err);

    // target: an item address, or a saved page file read with the site that site names (a
    // site file, or the source of a site the engine knows).
    Status run(const QString& target, const QString& site);

    // The largest saved page or site file read.
    static constexpr qint64 kMaxPageBytes = 16 * 1024 * 1024;
    static constexpr qint64 kMaxSiteBytes = JsonSiteEngine::kMaxSiteFileBytes;

private:
    bool useSite(const QString& site, QString& source);
    Status readAddress(const QString& address, QString source);
    Status readFile(const QString& path, const QString& source);
    Status print(const QString& page, const QString& source);

    JsonSiteEngine& m_engine;
    PageFetcher& m_fetcher;
    QTextStream& m_out;
    QTextStream& m_err;
};
