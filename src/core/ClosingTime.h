#pragma once

#include <QDateTime>
#include <QString>

// The moment an auction closes, as a site gives it: ISO 8601 with an offset
// ("2026-11-21T21:32:38+09:00"), or seconds or milliseconds since 1970.
class ClosingTime {
public:
    // Invalid when the text is none of those (a time without an offset says nothing certain).
    static QDateTime parse(const QString& text);
    // ISO 8601 with its offset, as read back by parse; empty for an invalid moment.
    static QString text(const QDateTime& moment);
    // What is left of an auction: "4 min 30 s", "45 s".
    static QString timeLeft(qint64 seconds);
};
