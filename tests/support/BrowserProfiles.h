/*
 * Test helpers that write browser session files under a given home folder: plain files with their
 * folders created, Firefox session JSON compressed with mozLz4 at its recovery path, and Snss, a
 * builder that appends Chromium-style commands to an in-memory log. Tests build the content, then
 * write it or pass the bytes straight to a parser.
 */
#pragma once

#include "MozLz4.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtEndian>

// Writes small browser session files under a home folder of the test's own.
namespace BrowserProfiles {

using namespace Qt::StringLiterals;

inline void writeFile(const QString& path, const QByteArray& bytes) {
    // Missing parent folders are created first; a file that cannot be opened is skipped without
    // any report.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// windows: for each window, its tabs' current addresses and the 1-based selected tab. Each tab
// gets an older history entry before its current one.
inline QByteArray firefoxSession(const QList<QPair<QStringList, int>>& windows) {
    QJsonArray windowArray;
    for (const auto& [tabs, selected] : windows) {
        QJsonArray tabArray;
        for (const QString& url : tabs) {
            const QJsonArray entries = {QJsonObject{{u"url"_s, u"about:newtab"_s}},
                                        QJsonObject{{u"url"_s, url}}};
            tabArray.append(QJsonObject{{u"entries"_s, entries}, {u"index"_s, 2}});
        }
        windowArray.append(QJsonObject{{u"tabs"_s, tabArray}, {u"selected"_s, selected}});
    }
    return QJsonDocument(QJsonObject{{u"version"_s, QJsonArray{u"sessionrestore"_s, 1}},
                                     {u"windows"_s, windowArray}})
        .toJson(QJsonDocument::Compact);
}

inline void writeFirefox(const QString& home, const QString& profile, const QByteArray& json) {
    // The JSON is compressed with MozLz4 before being written to the profile's recovery file.
    writeFile(home + u"/.mozilla/firefox/"_s + profile +
                  u"/sessionstore-backups/recovery.jsonlz4"_s,
              MozLz4::compress(json));
}

// A command log in the session file format.
class Snss {
public:
    // The log starts with the "SNSS" magic followed by version 3 as a little-endian 32-bit
    // integer.
    Snss() : m_bytes("SNSS") { int32(m_bytes, 3); }

    void tabWindow(qint32 window, qint32 tab) { command(0, ints({window, tab})); }
    void tabIndex(qint32 tab, qint32 index) { command(2, ints({tab, index})); }
    void navigation(qint32 tab, qint32 index, const QByteArray& url) {
        QByteArray body = ints({tab, index});
        int32(body, qint32(url.size()));
        // The address is padded with NUL bytes to a multiple of four: a 21-byte address gets
        // three, and one already a multiple of four gets none because of the outer modulo.
        body += url + QByteArray((4 - url.size() % 4) % 4, '\0');
        int32(body, 0); // an empty title
        QByteArray pickle;
        // The body is prefixed with its own size as a 32-bit pickle header, and the whole is sent
        // as command 6.
        int32(pickle, qint32(body.size()));
        command(6, pickle + body);
    }
    void selectedNavigation(qint32 tab, qint32 index) { command(7, ints({tab, index})); }
    void selectedTab(qint32 window, qint32 index) { command(8, ints({window, index})); }
    // The closed tab is followed by two zero integers, a 12-byte payload.
    void tabClosed(qint32 tab) { command(16, ints({tab, 0, 0})); }
    QByteArray bytes() const { return m_bytes; }

private:
    static void int32(QByteArray& out, qint32 value) {
        const qint32 little = qToLittleEndian(value);
        out.append(reinterpret_cast<const char*>(&little), 4);
    }
    static QByteArray ints(std::initializer_list<qint32> values) {
        QByteArray out;
        for (const qint32 value : values)
            int32(out, value);
        return out;
    }
    void command(quint8 id, const QByteArray& payload) {
        // The size counts the payload plus the id byte, so an 8-byte payload is recorded as 9,
        // written low byte first, then the id, then the payload.
        const auto size = quint16(payload.size() + 1);
        m_bytes.append(char(size & 0xFF)).append(char(size >> 8)).append(char(id)).append(payload);
    }
    QByteArray m_bytes;
};

} // namespace BrowserProfiles
