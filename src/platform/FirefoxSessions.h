#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The address each open Firefox window shows (its selected tab's current history entry), read
// from every profile's live session file. Firefox's forks with the same profile layout count too.
class FirefoxSessions {
public:
    static QStringList windowAddresses(const QString& home);
    // From the decompressed session JSON; empty for anything unreadable.
    static QStringList addressesFromSession(const QByteArray& json);
    static QStringList sessionFiles(const QString& home);
};
