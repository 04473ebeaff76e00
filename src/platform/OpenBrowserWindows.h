#pragma once

#include <QString>
#include <QStringList>

// The addresses shown by the open browser windows, in the windows' order: Firefox's, then those
// of the Chromium family. Session files are only read, never written or locked; anything
// unreadable is passed over.
class OpenBrowserWindows {
public:
    static QStringList addresses(const QString& home);
};
