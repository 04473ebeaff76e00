#pragma once

#include <QString>
#include <QStringView>

namespace Text {

// The text without the space characters (spaces only, not tabs or line breaks) at its ends.
QStringView trimSpaces(QStringView text);

// The text, or its first max characters and an ellipsis when it is longer: what one field of
// a page may put in the grid or the ticker, whatever the page held.
QString capped(QStringView text, qsizetype max);
// The same of a part of whole; whole itself, shared and not copied, when the part is all of it
// and short enough.
QString capped(const QString& whole, QStringView part, qsizetype max);

// A string of digits without its leading zeros; "0" stays "0".
QString withoutLeadingZeros(const QString& digits);

} // namespace Text
