/*
 * Turns page markup into readable text in three passes that clean runs in this order. removeTags
 * replaces each tag or comment with a space, decodeEntities turns named and numeric entities into
 * characters, and collapseSpaces merges white space and trims. Tags go first so that "&lt;b&gt;"
 * decodes to text and is not removed as a tag. Spaces collapse last so the no-break spaces that
 * "&nbsp;" yields are merged too.
 */
#include "FieldCleaner.h"

#include <QHash>

namespace {

// Names are matched with their letter case, so "Auml" and "auml" differ. A name not listed leaves
// the whole entity as written.
const QHash<QString, char32_t>& namedEntities() {
    static const QHash<QString, char32_t> entities = {
        {QStringLiteral("amp"), U'&'},      {QStringLiteral("lt"), U'<'},
        {QStringLiteral("gt"), U'>'},       {QStringLiteral("quot"), U'"'},
        {QStringLiteral("apos"), U'\''},    {QStringLiteral("nbsp"), 0xA0},
        {QStringLiteral("copy"), 0xA9},     {QStringLiteral("reg"), 0xAE},
        {QStringLiteral("trade"), 0x2122},  {QStringLiteral("euro"), 0x20AC},
        {QStringLiteral("pound"), 0xA3},    {QStringLiteral("yen"), 0xA5},
        {QStringLiteral("cent"), 0xA2},     {QStringLiteral("sect"), 0xA7},
        {QStringLiteral("deg"), 0xB0},      {QStringLiteral("middot"), 0xB7},
        {QStringLiteral("hellip"), 0x2026}, {QStringLiteral("mdash"), 0x2014},
        {QStringLiteral("ndash"), 0x2013},  {QStringLiteral("lsquo"), 0x2018},
        {QStringLiteral("rsquo"), 0x2019},  {QStringLiteral("ldquo"), 0x201C},
        {QStringLiteral("rdquo"), 0x201D},  {QStringLiteral("laquo"), 0xAB},
        {QStringLiteral("raquo"), 0xBB},    {QStringLiteral("times"), 0xD7},
        {QStringLiteral("bull"), 0x2022},   {QStringLiteral("frac12"), 0xBD},
        {QStringLiteral("agrave"), 0xE0},   {QStringLiteral("aacute"), 0xE1},
        {QStringLiteral("acirc"), 0xE2},    {QStringLiteral("auml"), 0xE4},
        {QStringLiteral("ccedil"), 0xE7},   {QStringLiteral("egrave"), 0xE8},
        {QStringLiteral("eacute"), 0xE9},   {QStringLiteral("ecirc"), 0xEA},
        {QStringLiteral("euml"), 0xEB},     {QStringLiteral("iacute"), 0xED},
        {QStringLiteral("iuml"), 0xEF},     {QStringLiteral("ntilde"), 0xF1},
        {QStringLiteral("oacute"), 0xF3},   {QStringLiteral("ocirc"), 0xF4},
        {QStringLiteral("ouml"), 0xF6},     {QStringLiteral("oslash"), 0xF8},
        {QStringLiteral("uacute"), 0xFA},   {QStringLiteral("uuml"), 0xFC},
        {QStringLiteral("szlig"), 0xDF},    {QStringLiteral("Auml"), 0xC4},
        {QStringLiteral("Eacute"), 0xC9},   {QStringLiteral("Ouml"), 0xD6},
        {QStringLiteral("Uuml"), 0xDC},     {QStringLiteral("Oslash"), 0xD8},
        {QStringLiteral("aring"), 0xE5},    {QStringLiteral("Aring"), 0xC5},
        {QStringLiteral("aelig"), 0xE6},    {QStringLiteral("AElig"), 0xC6},
    };
    return entities;
}

bool isSpace(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' || c == QChar(0xA0) ||
           c == QChar(0x202F) || c == QChar(0x2009) || c == QChar(0x3000);
}

void appendCodePoint(QString& out, char32_t code) {
    // Zero, values past U+10FFFF and surrogate values cannot stand as one character, so each
    // becomes U+FFFD; "&#0;" gives U+FFFD.
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        code = 0xFFFD;
    out.append(QString::fromUcs4(&code, 1));
}

// Decodes the entity starting at text[at] == '&'; returns the characters consumed, 0 if none.
qsizetype decodeOne(QStringView text, qsizetype at, QString& out) {
    // Look no further than the longest entity: a page of '&' must not cost a search to its end
    // for each one.
    const qsizetype window = text.mid(at + 1, 32).indexOf(u';');
    if (window < 0)
        return 0;
    const qsizetype semicolon = at + 1 + window;
    const QStringView name = text.mid(at + 1, semicolon - at - 1);
    if (name.startsWith(u'#')) {
        bool ok = false;
        // "#x" or "#X" switches to base 16: "&#x41;" reads 41 as hex, appends A and reports 6
        // characters used. An empty or non-numeric body such as "&#;" is left as text.
        const bool hex = name.size() > 1 && (name.at(1) == u'x' || name.at(1) == u'X');
        const uint code = name.mid(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
        if (!ok)
            return 0;
        appendCodePoint(out, code);
        return semicolon - at + 1;
    }
    const auto found = namedEntities().constFind(name.toString());
    if (found == namedEntities().constEnd())
        return 0;
    appendCodePoint(out, *found);
    return semicolon - at + 1;
}

} // namespace

QString FieldCleaner::removeTags(QStringView markup) {
    QString out;
    out.reserve(markup.size());
    qsizetype at = 0;
    while (at < markup.size()) {
        const QChar c = markup.at(at);
        // '<' opens a tag only before a letter, '/', '!' or '?', so text such as "a < b" or "<3"
        // stays as it is.
        const bool tagStart = c == u'<' && at + 1 < markup.size() &&
                              (markup.at(at + 1).isLetter() || markup.at(at + 1) == u'/' ||
                               markup.at(at + 1) == u'!' || markup.at(at + 1) == u'?');
        if (!tagStart) {
            out.append(c);
            ++at;
            continue;
        }
        const bool comment = markup.mid(at, 4) == u"<!--";
        // A comment ends only at "-->", so a '>' inside it does not end it early.
        const qsizetype end = comment ? markup.indexOf(u"-->", at + 4) : markup.indexOf(u'>', at);
        if (end < 0)
            break; // an unterminated tag: the rest is markup, not text
        // Each tag becomes one space, so "a<br>b" reads "a b" rather than "ab".
        out.append(u' ');
        at = end + (comment ? 3 : 1);
    }
    return out;
}

QString FieldCleaner::decodeEntities(QStringView text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype at = 0; at < text.size();) {
        if (text.at(at) == u'&') {
            // A '&' that starts no entity the decoder knows is copied, and the scan goes on from
            // the next character.
            if (const qsizetype used = decodeOne(text, at, out)) {
                at += used;
                continue;
            }
        }
        out.append(text.at(at++));
    }
    return out;
}

QString FieldCleaner::clean(QStringView markup) {
    return collapseSpaces(decodeEntities(removeTags(markup)));
}

QString FieldCleaner::collapseSpaces(QStringView text) {
    QString out;
    out.reserve(text.size());
    bool pendingSpace = false;
    for (const QChar c : text) {
        if (isSpace(c)) {
            // A space is remembered only after some text and written only before the next visible
            // character, so leading and trailing runs vanish: " a", a no-break space, " b "
            // becomes "a b".
            pendingSpace = !out.isEmpty();
            continue;
        }
        if (pendingSpace)
            out.append(u' ');
        pendingSpace = false;
        out.append(c);
    }
    return out;
}
