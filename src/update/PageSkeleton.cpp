/*
 * Makes a copy of a page with comments removed and the bodies of script and style elements
 * emptied. of() hops from one '<' to the next and copies the untouched text lazily, tracked by the
 * copied index, appending only when it reaches a span it drops. startsWithTag and closingTag find
 * where an element opens and closes. carriesData keeps scripts whose type attribute mentions json.
 */
#include "PageSkeleton.h"

#include <QRegularExpression>

namespace {

// The name must be followed by space, '>', '/' or the end of the text, so a longer tag name such
// as "<scripts" is not taken for the element.
bool startsWithTag(QStringView text, qsizetype at, QStringView name) {
    const qsizetype end = at + 1 + name.size();
    if (end > text.size() || text.mid(at + 1, name.size()).compare(name, Qt::CaseInsensitive) != 0)
        return false;
    if (end == text.size())
        return true;
    const QChar next = text.at(end);
    return next.isSpace() || next == u'>' || next == u'/';
}

bool carriesData(QStringView openTag) {
    static const QRegularExpression type(QStringLiteral(R"(\btype\s*=\s*["']?[^"'\s>]*json)"),
                                         QRegularExpression::CaseInsensitiveOption);
    return type.match(openTag).hasMatch();
}

// The start of the closing tag of a raw-text element: each '<' is found by the fast search for
// one character, then looked at for "/" and the name in any case.
qsizetype closingTag(QStringView page, qsizetype from, QStringView name) {
    // The body is not parsed, so a '<' inside script text is passed over unless it is followed by
    // '/' and the name.
    for (qsizetype at = page.indexOf(u'<', from); at >= 0; at = page.indexOf(u'<', at + 1))
        if (at + 1 < page.size() && page.at(at + 1) == u'/' &&
            page.mid(at + 2, name.size()).compare(name, Qt::CaseInsensitive) == 0)
            return at;
    return -1;
}

} // namespace

QString PageSkeleton::of(QStringView page) {
    QString out;
    out.reserve(page.size() / 2);
    qsizetype copied = 0; // page[copied, at) is still to be copied
    qsizetype at = page.indexOf(u'<');
    while (at >= 0 && at < page.size()) {
        if (page.mid(at, 4) == u"<!--") {
            const qsizetype end = page.indexOf(u"-->", at + 4);
            out.append(page.mid(copied, at - copied));
            // An unclosed comment drops everything after it.
            copied = end < 0 ? page.size() : end + 3;
            at = page.indexOf(u'<', copied);
            continue;
        }
        const bool script = startsWithTag(page, at, u"script");
        if (!script && !startsWithTag(page, at, u"style")) {
            at = page.indexOf(u'<', at + 1);
            continue;
        }
        const qsizetype tagEnd = page.indexOf(u'>', at);
        if (tagEnd < 0)
            break;
        const qsizetype close =
            closingTag(page, tagEnd + 1, script ? QStringView(u"script") : QStringView(u"style"));
        const bool keep = script && carriesData(page.mid(at, tagEnd - at));
        // With no closing tag, the rest of the page is kept as it is. A data script is kept whole,
        // and the scan resumes after its closing tag.
        if (close < 0 || keep) {
            at = close < 0 ? -1 : page.indexOf(u'<', close + 1);
            continue;
        }
        // Copies up to and including the opening tag's '>' and resumes copying at the closing tag,
        // so "<script src=x>code</script>" becomes "<script src=x></script>".
        out.append(page.mid(copied, tagEnd + 1 - copied));
        copied = close;
        at = page.indexOf(u'<', close + 1);
    }
    out.append(page.mid(copied));
    return out;
}
