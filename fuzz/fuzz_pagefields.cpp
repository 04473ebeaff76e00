// The engine's field extraction, money reading and selector translation on arbitrary input.
#include "CssSelector.h"
#include "FieldCleaner.h"
#include "JsonSiteEngine.h"
#include "PriceReader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Built on the first call and reused by every later one; the field loop below tries each
    // source the engine lists.
    static const JsonSiteEngine engine(true, {});
    const QString page = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const QString& source : engine.sources())
        for (const char* field :
             {"DESCRIPTION", "CURRENT", "DATE", "HIGHBID", "HIGHBIDDER", "CURRENCY", "ENDS"})
            engine.GetPageField(page, source, QString::fromLatin1(field));
    PriceReader::toCents(page);
    FieldCleaner::clean(page);
    // Raw UTF-16, lone surrogates included.
    const QString raw(reinterpret_cast<const QChar*>(data), qsizetype(size / 2));
    engine.GetPageField(raw, QStringLiteral("ebay"), QStringLiteral("DESCRIPTION"));
    engine.IsItemUrl(page);
    QString fault;
    // Only the first 200 characters are translated; the result and fault are ignored, since only
    // crashes and sanitizer reports count.
    CssSelector::toXPath(page.left(200), fault);
    return 0;
}
