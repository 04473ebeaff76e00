#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The address each open window of a Chromium-family browser shows (its selected tab's current
// navigation), read from each profile's current session file: a command log starting with
// "SNSS" and a version, then commands of a 16-bit size, a command byte and a payload.
class ChromiumSessions {
public:
    static QStringList windowAddresses(const QString& home);
    // From a session file's bytes; whatever could be read before any damage.
    static QStringList addressesFromSnss(const QByteArray& data);
    static QStringList sessionFiles(const QString& home);
    // Of "Session_<time>" names, the one the browser wrote last.
    static QString newestSession(const QStringList& names);
};
