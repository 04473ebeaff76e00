/*
 * Small helpers that trim spaces, limit length and strip leading zeros, working on views where
 * they can.
 */
#include "Text.h"

namespace Text {

QStringView trimSpaces(QStringView text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == u' ')
        ++first;
    while (last > first && text.at(last - 1) == u' ')
        --last;
    return text.mid(first, last - first);
}

QString capped(QStringView text, qsizetype max) {
    if (text.size() <= max)
        return text.toString();
    qsizetype length = max;
    // Cutting between the two halves of a surrogate pair would leave a lone high surrogate; the
    // result holds at most max characters plus the ellipsis, and max 0 gives the ellipsis alone.
    if (length > 0 && text.at(length - 1).isHighSurrogate())
        --length; // never split a character
    return text.left(length).toString() + QChar(0x2026);
}

QString capped(const QString& whole, QStringView part, qsizetype max) {
    if (part.size() == whole.size() && part.size() <= max)
        return whole;
    return capped(part, max);
}

QString withoutLeadingZeros(const QString& digits) {
    qsizetype first = 0;
    // Stops one short of the end so the last digit always stays: "000" gives "0", and an empty
    // string stays empty.
    while (first < digits.size() - 1 && digits.at(first) == u'0')
        ++first;
    return digits.mid(first);
}

} // namespace Text
