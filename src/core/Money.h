#pragma once

#include <QString>
#include <optional>

// Amounts are text holding whole cents ("1234" is $12.34). These pure functions connect that
// form with the dollar text the user sees and types, and compare bids.
namespace Money {

// "1234" -> "$12.34"; the characters are not examined, so leading zeros and signs stay.
QString CentsToDollars(const QString& strCents);

// What the user typed -> cents text; empty when no amount is given. An amount with a point is
// read as dollars and rounded to the cent. Throws AppError for a whole amount that is not a
// number (TypeMismatch) or lies outside the 32-bit range (Overflow).
QString DollarsToCents(const QString& strMyBid);

// The leading number of a text written back as text: whole digits, a sign when negative, the
// fraction without trailing zeros ("12.50" -> "12.5", "12.00" -> "12"); "0" when the text does
// not begin with a number ("$25", letters, empty).
QString LeadingNumberText(const QString& text);

// True while the monitored bid is at least the high bid, or when there is no monitored bid.
// Text that is not a whole number gives false.
bool HighestBidder(const QString& strMyBid, const QString& strHighBid);

// An optionally signed decimal whole number, spaces around it allowed, commas allowed between
// digits; nullopt when the text is anything else or lies outside [min, max].
std::optional<qint64> WholeNumber(const QString& text, qint64 min, qint64 max);

} // namespace Money
