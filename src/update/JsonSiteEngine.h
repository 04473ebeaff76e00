#pragma once

#include "ParsedPage.h"
#include "SiteDefinition.h"
#include "SiteEngine.h"

#include <QList>
#include <QString>
#include <memory>

// The site engine: every site is a JSON data file. Built-in sites come from the program's
// resources; files in the user's sites folder add sites or replace a built-in one of the same
// "source". A broken file is skipped with a one-line message on standard error. Fallback
// sites are asked about an address only when no other site claims it.
class JsonSiteEngine : public SiteEngine {
public:
    // Built-in sites, then the user's sites folder.
    JsonSiteEngine();
    // Built-in sites (when asked for), then every *.json of the given folders in order.
    JsonSiteEngine(bool builtIn, const QStringList& folders);

    // A site file is a page of rules: a megabyte is far more than any needs.
    static constexpr qint64 kMaxSiteFileBytes = 1024 * 1024;

    // ~/.local/share/gavelry/sites on Linux; moved by XDG_DATA_HOME.
    static QString userSitesFolder();

    // Adds or replaces a site from a file's content; false (and a message) when it is broken.
    bool addSite(const QByteArray& json, const QString& origin);
    QStringList sources() const;
    const SiteDefinition* site(const QString& source) const;
    // The site that claims this address, as the program would claim it.
    const SiteDefinition* siteOf(const QString& address) const;
    // A field with the way that found it.
    SiteDefinition::Found findPageField(const QString& page, const QString& source,
                                        const QString& strField) const;

    bool IsItemUrl(const QString& address) const override;
    QString GetUrlField(const QString& address, const QString& strField) const override;
    QString GetPageField(const QString& page, const QString& source,
                         const QString& strField) const override;
    QString GetItemUrl(const QString& source, const QString& itemId) const override;
    QString siteName(const QString& source) const override;

private:
    void addFolder(const QString& folder);
    const ParsedPage& parsed(const QString& page) const;

    QList<SiteDefinition> m_sites;
    // The last page asked about, and the same page as its fields are read from: checked for
    // valid UTF-16 and parsed once for all its fields. Holding a reference keeps the key's
    // text from changing or being freed while it is the key.
    mutable QString m_checkedPage;
    mutable std::unique_ptr<ParsedPage> m_page;
};
