#pragma once

#include <QStringView>

namespace Text {

// The text without the space characters (spaces only, not tabs or line breaks) at its ends.
QStringView trimSpaces(QStringView text);

} // namespace Text
