/*
 * Holds the fixed list of update rates and maps a position in that list to the seconds between
 * passes.
 */
#include "UpdateRates.h"

namespace UpdateRates {

const QList<Rate>& all() {
    // Built once, on the first call; the order sets each entry's index, from 0 for ten minutes to
    // 4 for Never.
    static const QList<Rate> rates = {{QStringLiteral("Every 10 Minutes"), 600},
                                      {QStringLiteral("Every 5 Minutes"), 300},
                                      {QStringLiteral("Every Minute"), 60},
                                      {QStringLiteral("Every 30 Seconds"), 30},
                                      {QStringLiteral("Never"), kNeverSeconds}};
    return rates;
}

int periodOf(int rateIndex) {
    if (rateIndex < 0 || rateIndex >= all().size())
        return 0;
    const int seconds = all().at(rateIndex).seconds;
    // Position 2 gives 60; position 4 gives kNever instead of its stored kNeverSeconds.
    return seconds == kNeverSeconds ? kNever : seconds;
}

} // namespace UpdateRates
