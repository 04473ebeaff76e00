#pragma once

#include <QList>
#include <QString>

// The update-rate list: what the user picks from, in order, and what each entry means.
namespace UpdateRates {

struct Rate {
    QString text;
    // Seconds between passes, as the list holds them; "Never" holds the largest count a pass
    // could wait, and runs no pass at all.
    int seconds;
};

constexpr int kNeverSeconds = 32767;
// The period of "Never".
constexpr int kNever = -1;

const QList<Rate>& all();
// Seconds between passes for a position in the list: kNever for "Never", 0 past the list's
// end, so a pass runs every second.
int periodOf(int rateIndex);

} // namespace UpdateRates
