/*
 * Loads site definitions from JSON files and answers the SiteEngine questions by finding the right
 * site: by its source name, or by which site claims an address. Sites are kept in load order, and
 * a later file with the same source replaces the earlier site in its place. Page fields are read
 * through parsed(), which keeps the last page repaired and parsed so that a run of field lookups
 * on one page parses it only once.
 */
#include "JsonSiteEngine.h"

#include "RegularFile.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <cstdio>

// Resources of a static library must be registered by hand, outside any namespace.
static void initSiteResources() {
    Q_INIT_RESOURCE(sites);
}

namespace {

// Most pages have no character outside the Basic Multilingual Plane, so no surrogate at all:
// this plain scan, which the compiler turns into vector code, spares them the full check.
bool hasSurrogates(const QString& page) {
    // The mask 0xF800 keeps exactly the code units D800–DFFF, which are all the surrogates. The
    // inner loop has no branch so that it can be vectorised. Working in blocks of 4096 still lets
    // the scan stop soon after the first surrogate.
    const ushort* text = page.utf16();
    const qsizetype size = page.size();
    constexpr qsizetype kBlock = 4096;
    for (qsizetype start = 0; start < size; start += kBlock) {
        const qsizetype end = qMin(size, start + kBlock);
        bool found = false;
        for (qsizetype i = start; i < end; ++i)
            found |= (text[i] & 0xF800) == 0xD800;
        if (found)
            return true;
    }
    return false;
}

} // namespace

JsonSiteEngine::JsonSiteEngine() : JsonSiteEngine(true, {userSitesFolder()}) {}

// Built-in sites are loaded first, so that a user file with the same source, read later, replaces
// the built-in site through addSite.
JsonSiteEngine::JsonSiteEngine(bool builtIn, const QStringList& folders) {
    if (builtIn) {
        initSiteResources();
        addFolder(QStringLiteral(":/sites"));
    }
    for (const QString& folder : folders)
        addFolder(folder);
}

QString JsonSiteEngine::userSitesFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/gavelry/sites");
}

void JsonSiteEngine::addFolder(const QString& folder) {
    const QDir dir(folder);
    // Files are sorted by name. Within one folder, the later name wins when two files share a
    // source.
    const QStringList names = dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    for (const QString& name : names) {
        const QString path = dir.filePath(name);
        QString fault;
        const auto json = RegularFile::read(path, kMaxSiteFileBytes, fault);
        if (!json) {
            std::fprintf(stderr, "gavelry: skipping site file %s: %s\n",
                         qPrintable(QDir::toNativeSeparators(path)), qPrintable(fault));
            continue;
        }
        addSite(*json, path);
    }
}

bool JsonSiteEngine::addSite(const QByteArray& json, const QString& origin) {
    QString fault;
    auto site = SiteDefinition::fromJson(json, fault);
    if (!site) {
        std::fprintf(stderr, "gavelry: skipping site file %s: %s\n",
                     qPrintable(QDir::toNativeSeparators(origin)), qPrintable(fault));
        return false;
    }
    // Replacing the site in place keeps its position, so the order siteOf searches in does not
    // change.
    for (SiteDefinition& existing : m_sites) {
        if (existing.source() == site->source()) {
            existing = std::move(*site);
            return true;
        }
    }
    m_sites.append(std::move(*site));
    return true;
}

QStringList JsonSiteEngine::sources() const {
    QStringList list;
    for (const SiteDefinition& site : m_sites)
        list << site.source();
    return list;
}

const SiteDefinition* JsonSiteEngine::site(const QString& source) const {
    for (const SiteDefinition& site : m_sites)
        if (site.source() == source)
            return &site;
    return nullptr;
}

const SiteDefinition* JsonSiteEngine::siteOf(const QString& address) const {
    // There are two rounds: non-fallback sites first, then fallback sites. Within each round the
    // list order decides, so the first claiming site wins.
    for (const bool fallback : {false, true})
        for (const SiteDefinition& site : m_sites)
            if (site.fallback() == fallback && site.itemOf(address))
                return &site;
    return nullptr;
}

bool JsonSiteEngine::IsItemUrl(const QString& address) const {
    return siteOf(address) != nullptr;
}

QString JsonSiteEngine::GetUrlField(const QString& address, const QString& strField) const {
    const SiteDefinition* found = siteOf(address);
    if (!found)
        return {};
    if (strField == QStringLiteral("SOURCE"))
        return found->source();
    if (strField == QStringLiteral("ITEM"))
        return found->itemOf(address).value_or(QString());
    return {};
}

// The fields of one page are asked for one after another: check the text once, replacing
// lone surrogates so the pattern matcher can skip its own check on every search, and keep
// the parsed document for the next field.
const ParsedPage& JsonSiteEngine::parsed(const QString& page) const {
    // This compares the identity of the shared buffer, not its contents. A page with the same text
    // held in a different buffer is repaired and parsed again.
    if (m_page && page.constData() == m_checkedPage.constData() &&
        page.size() == m_checkedPage.size())
        return *m_page;
    m_checkedPage = page;
    QString valid = page;
    // The full validity check runs only when the fast scan has found a surrogate.
    if (hasSurrogates(page) && !QStringView(page).isValidUtf16()) {
        QChar* text = valid.data();
        // A high surrogate followed by a low surrogate is a valid pair, and both units are
        // skipped. Any other surrogate is replaced by U+FFFD. For example, "A", D800, "B" becomes
        // "A", U+FFFD, "B". Writing through valid.data() detaches the copy, so m_checkedPage keeps
        // the original text.
        for (qsizetype i = 0; i < valid.size(); ++i) {
            if (text[i].isHighSurrogate() && i + 1 < valid.size() && text[i + 1].isLowSurrogate())
                ++i;
            else if (text[i].isSurrogate())
                text[i] = QChar::ReplacementCharacter;
        }
    }
    m_page = std::make_unique<ParsedPage>(std::move(valid));
    return *m_page;
}

SiteDefinition::Found JsonSiteEngine::findPageField(const QString& page, const QString& source,
                                                    const QString& strField) const {
    const SiteDefinition* found = site(source);
    // An unknown source gives an empty Found rather than an error.
    return found ? found->find(parsed(page), strField) : SiteDefinition::Found{};
}

QString JsonSiteEngine::GetPageField(const QString& page, const QString& source,
                                     const QString& strField) const {
    return findPageField(page, source, strField).text;
}

QString JsonSiteEngine::GetItemUrl(const QString& source, const QString& itemId) const {
    const SiteDefinition* found = site(source);
    return found ? found->itemUrl(itemId) : QString();
}

QString JsonSiteEngine::siteName(const QString& source) const {
    const SiteDefinition* found = site(source);
    // Without a matching site, the source itself serves as the name.
    return found ? found->name() : source;
}
