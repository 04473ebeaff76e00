/*
 * Formats the ticker's caption time as a zero-padded 12-hour clock with the locale's AM or PM
 * text.
 */
#include "TickerCaption.h"

#include <QLocale>

namespace TickerCaption {

QString tickerTime(const QTime& time) {
    // Hours 0 and 12 both show as 12, so 00:05 gives 12:05 with the AM text.
    const int hour12 = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    const QLocale locale;
    return QStringLiteral("%1:%2 %3")
        .arg(hour12, 2, 10, QLatin1Char('0'))
        .arg(time.minute(), 2, 10, QLatin1Char('0'))
        .arg(time.hour() < 12 ? locale.amText() : locale.pmText());
}

QString asOf(const QTime& time) {
    return QStringLiteral("Norvane Auction Ticker - As of ") + tickerTime(time);
}

} // namespace TickerCaption
