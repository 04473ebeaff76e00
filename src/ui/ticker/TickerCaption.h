#pragma once

#include <QString>
#include <QTime>

// The ticker's title after a pass: when its items were last read.
namespace TickerCaption {

// "hh:mm AMPM" on the 12-hour clock with the locale's AM/PM designator.
QString tickerTime(const QTime& time);
QString asOf(const QTime& time);

} // namespace TickerCaption
