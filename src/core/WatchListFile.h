#pragma once

#include "AuctionCollection.h"
#include "WatchSettings.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

// Reads and writes "Auctions.dat": key="value" lines taken by position, settings first, then
// nine lines per item. Written as UTF-8; read as UTF-8 when valid, else as Windows-1252.
class WatchListFile {
public:
    // The list's file: no folder, so it lies in the current working directory.
    static QString defaultName() { return QStringLiteral("Auctions.dat"); }

    enum class LoadResult {
        NoFile,     // nothing to read: defaults and an empty list
        Complete,   // every line the counts promise was read
        Incomplete, // a read error stopped the load; part of the file was not taken in
        Unreadable, // the file is there but cannot be read (permissions, not a regular file)
    };

    static void AppendPair(QByteArray& buffer, const QString& key, const QString& value);
    static void ParsePair(QStringView line, qint32& position, QString& key, QString& value);

    // Writes the whole file in one piece through a temporary file in the same folder, which
    // replaces the old file only once it was written whole and reads back the same. On failure
    // the old file stays as it was and error (when given) tells why.
    static bool SaveAuctions(const QString& fileName, const WatchSettings& settings,
                             const AuctionCollection& items, QString* error = nullptr);
    // Reads into settings (which hold the defaults on entry) and appends to items; error (when
    // given) tells why an existing file could not be read.
    static LoadResult LoadAuctions(const QString& fileName, WatchSettings& settings,
                                   AuctionCollection& items, QString* error = nullptr);
    // The same from the file's bytes.
    static LoadResult readAuctions(QByteArrayView bytes, WatchSettings& settings,
                                   AuctionCollection& items);
};
