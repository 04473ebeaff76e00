/*
 * Reads closing moments from epoch numbers or from ISO 8601 text that carries an offset, writes
 * them back with their offset, and renders time left in minutes and seconds.
 */
#include "ClosingTime.h"

#include <QRegularExpression>

QDateTime ClosingTime::parse(const QString& text) {
    const QString trimmed = text.trimmed();
    // Nine to thirteen digits with an optional fraction: "1763728358" is taken as seconds and
    // "1763728358000" as milliseconds.
    static const QRegularExpression number(QStringLiteral("^[0-9]{9,13}(\\.[0-9]+)?$"));
    if (number.match(trimmed).hasMatch()) {
        const double value = trimmed.toDouble();
        // Milliseconds from the year 2001 on are longer than any count of seconds until 5138.
        return value >= 1e11 ? QDateTime::fromMSecsSinceEpoch(qint64(value), Qt::UTC)
                             : QDateTime::fromSecsSinceEpoch(qint64(value), Qt::UTC);
    }
    static const QRegularExpression offset(QStringLiteral("(Z|[+-][0-9]{2}:?[0-9]{2})$"));
    // Text ending in neither Z nor an offset such as +09:00 or +0900 is refused, so
    // "2026-11-21T21:32:38" gives an invalid moment.
    if (!offset.match(trimmed).hasMatch())
        return {};
    QDateTime moment = QDateTime::fromString(trimmed, Qt::ISODateWithMs);
    if (!moment.isValid())
        moment = QDateTime::fromString(trimmed, Qt::ISODate);
    return moment;
}

QString ClosingTime::timeLeft(qint64 seconds) {
    // Negative counts show as "0 s"; 270 gives "4 min 30 s" and 120 gives "2 min".
    seconds = qMax<qint64>(0, seconds);
    if (seconds < 60)
        return QStringLiteral("%1 s").arg(seconds);
    return seconds % 60 == 0 ? QStringLiteral("%1 min").arg(seconds / 60)
                             : QStringLiteral("%1 min %2 s").arg(seconds / 60).arg(seconds % 60);
}

QString ClosingTime::text(const QDateTime& moment) {
    if (!moment.isValid())
        return {};
    return moment.toOffsetFromUtc(moment.offsetFromUtc()).toString(Qt::ISODate);
}
