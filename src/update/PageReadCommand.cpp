/*
 * Runs the page-reading command. run() first resolves the optional site argument, then reads
 * either an item address through the fetcher or a saved file from disk. print() writes one line
 * per field with its text and the way that found it. useSite() may load a site file into the
 * shared engine before the read, so later lookups by source find it. Every failure is reported on
 * the error stream, and the returned status tells bad arguments, failed fetches and pages without
 * a description apart.
 */
#include "PageReadCommand.h"

#include "HttpPageFetcher.h"
#include "JsonSiteEngine.h"
#include "RegularFile.h"

#include <QFileInfo>
#include <QTextStream>
#include <QUrl>

namespace {

// The fields printed, one line each, in this order.
const QStringList& fieldNames() {
    static const QStringList names = {QStringLiteral("DESCRIPTION"), QStringLiteral("CURRENT"),
                                      QStringLiteral("DATE"),        QStringLiteral("HIGHBID"),
                                      QStringLiteral("HIGHBIDDER"),  QStringLiteral("CURRENCY"),
                                      QStringLiteral("ENDS")};
    return names;
}

bool isAddress(const QString& target) {
    // StrictMode parses the text without tolerant corrections, so isFetchable judges the target as
    // written.
    return HttpPageFetcher::isFetchable(QUrl(target, QUrl::StrictMode));
}

} // namespace

PageReadCommand::PageReadCommand(JsonSiteEngine& engine, PageFetcher& fetcher, QTextStream& out,
                                 QTextStream& err)
    : m_engine(engine), m_fetcher(fetcher), m_out(out), m_err(err) {}

PageReadCommand::Status PageReadCommand::run(const QString& target, const QString& site) {
    QString source;
    // The site is resolved first, so a site file's source is known even when the target is an
    // address. A failure here returns before anything is fetched or read.
    if (!site.isEmpty() && !useSite(site, source))
        return BadArgument;
    if (isAddress(target))
        return readAddress(target, source);
    // A saved file has no address to pick a site by, so it cannot be read without --site.
    if (source.isEmpty()) {
        m_err << "gavelry: " << target
              << " is not an http or https address; a saved page needs --site\n";
        return BadArgument;
    }
    return readFile(target, source);
}

// A site file is added to the engine (replacing a site of the same source); anything else
// names a site the engine has.
bool PageReadCommand::useSite(const QString& site, QString& source) {
    // An existing path is always taken as a site file, even when its text is also the source of a
    // known site.
    if (QFileInfo::exists(site)) {
        QString fault;
        const auto json = RegularFile::read(site, kMaxSiteBytes, fault);
        if (!json) {
            m_err << "gavelry: cannot read site file " << site << ": " << fault << '\n';
            return false;
        }
        // The definition is parsed only to check it and learn its source; the engine is given the
        // raw JSON and the path.
        const auto definition = SiteDefinition::fromJson(*json, fault);
        if (!definition) {
            m_err << "gavelry: site file " << site << ": " << fault << '\n';
            return false;
        }
        source = definition->source();
        m_engine.addSite(*json, site);
        return true;
    }
    if (!m_engine.site(site)) {
        m_err << "gavelry: no site file " << site << " and no site with that source; sites: "
              << m_engine.sources().join(QStringLiteral(", ")) << '\n';
        return false;
    }
    source = site;
    return true;
}

PageReadCommand::Status PageReadCommand::readAddress(const QString& address, QString source) {
    // With no site given, the engine picks one by address. With one given, the address must match
    // that site's own address pattern.
    const SiteDefinition* site =
        source.isEmpty() ? m_engine.siteOf(address) : m_engine.site(source);
    const auto item = site ? site->itemOf(address) : std::nullopt;
    if (!item) {
        m_err << "gavelry: " << address
              << (source.isEmpty() ? QStringLiteral(" is not an item address of any site")
                                   : QStringLiteral(" is not an item address of ") + source)
              << '\n';
        return BadArgument;
    }
    // The fetched address is rebuilt from the item identifier through the site's itemUrl template,
    // so it can differ from the address typed.
    const QString page = m_fetcher.FetchPage(site->itemUrl(*item));
    // An empty page counts as a failed fetch. The fetcher's recorded reason is shown when there is
    // one, else "empty page".
    if (page.isEmpty()) {
        const QString why = m_fetcher.lastOutcome().failure;
        m_err << "gavelry: could not fetch " << site->itemUrl(*item) << ": "
              << (why.isEmpty() ? QStringLiteral("empty page") : why) << '\n';
        return NotFetched;
    }
    return print(page, site->source());
}

PageReadCommand::Status PageReadCommand::readFile(const QString& path, const QString& source) {
    QString fault;
    const auto bytes = RegularFile::read(path, kMaxPageBytes, fault);
    if (!bytes) {
        m_err << "gavelry: cannot read " << path << ": " << fault << '\n';
        return BadArgument;
    }
    // Saved bytes go through the same decoding as fetched bodies, with an empty second argument.
    return print(HttpPageFetcher::decodeBody(*bytes, {}), source);
}

PageReadCommand::Status PageReadCommand::print(const QString& page, const QString& source) {
    // source comes from useSite or from the matched site's own source, so it names a site the
    // engine holds.
    const SiteDefinition* site = m_engine.site(source);
    m_out << site->source() << '\t' << site->name() << '\n';
    for (const QString& field : fieldNames()) {
        const SiteDefinition::Found found = m_engine.findPageField(page, source, field);
        m_out << field << '\t' << found.text << '\t'
              << (found.way.isEmpty() ? QStringLiteral("-") : found.way) << '\n';
    }
    m_out.flush();
    // The status rests on DESCRIPTION alone: a page that gave other fields but no description
    // returns NoDescription (1).
    const bool described =
        !m_engine.GetPageField(page, source, QStringLiteral("DESCRIPTION")).isEmpty();
    return described ? Read : NoDescription;
}
