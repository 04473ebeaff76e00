/*
 * Converts between the cents text the program stores and the dollar text the user sees and types,
 * and compares bids. Two parsers do the reading. WholeNumber reads a signed whole number with
 * comma groups into a 64-bit value. readLeadingAmount takes the sign and digit strings from the
 * front of a text and keeps them as text, so amounts with a point are rounded to the cent digit by
 * digit, with no fixed-width arithmetic. DollarsToCents picks a parser by whether a point is
 * present.
 */
#include "Money.h"

#include "AppError.h"
#include "Text.h"

#include <QRegularExpression>
#include <limits>

namespace {

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// A decimal amount as read from the start of a text: the sign and the digit strings.
struct LeadingAmount {
    bool negative = false;
    QString whole;
    QString fraction;
};

// Reads sign, digits (with commas between them where groups are allowed), point and fraction
// digits from the start, skipping spaces, tabs and line feeds wherever they stand; stops at
// anything else.
LeadingAmount readLeadingAmount(const QString& text, bool groups) {
    // Whitespace is dropped before parsing, so "1 234" reads as 1234; carriage returns are kept
    // and stop the read.
    QString compact;
    for (QChar c : text)
        if (c != u' ' && c != u'\t' && c != u'\n')
            compact.append(c);

    LeadingAmount amount;
    qsizetype i = 0;
    if (i < compact.size() && (compact.at(i) == u'-' || compact.at(i) == u'+'))
        amount.negative = compact.at(i++) == u'-';
    while (i < compact.size()) {
        const QChar c = compact.at(i);
        // A comma counts only after at least one digit and before another digit: in "1,234" it is
        // skipped, while in ",5" or "1," the read stops at it.
        const bool groupSeparator = groups && c == u',' && !amount.whole.isEmpty() &&
                                    i + 1 < compact.size() && isDigit(compact.at(i + 1));
        if (!isDigit(c) && !groupSeparator)
            break;
        if (isDigit(c))
            amount.whole.append(c);
        ++i;
    }
    // Only one point is taken, and anything after a second point is ignored; "1,234.567" gives
    // whole "1234" and fraction "567".
    if (i < compact.size() && compact.at(i) == u'.') {
        for (++i; i < compact.size() && isDigit(compact.at(i)); ++i)
            amount.fraction.append(compact.at(i));
    }
    return amount;
}

// Adds one to a string of decimal digits.
QString incremented(QString digits) {
    // Carries from the right: "199" becomes "200", and all nines grow a digit, so "99" becomes
    // "100".
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (digits.at(i) != u'9') {
            digits[i] = QChar(digits.at(i).unicode() + 1);
            return digits;
        }
        digits[i] = u'0';
    }
    return QStringLiteral("1") + digits;
}

// Cents of a dollar amount given with a point, rounded half away from zero to the cent.
QString pointAmountToCents(const QString& text) {
    const LeadingAmount amount = readLeadingAmount(text, true);
    // The fraction is padded or cut to exactly two digits: ".5" gives "50" and ".567" gives "56".
    const QString fraction = QString(amount.fraction + QStringLiteral("00")).left(2);
    QString cents = Text::withoutLeadingZeros(amount.whole + fraction);
    // Only the third fraction digit is looked at, and the sign is added afterwards, so rounding is
    // half away from zero: "12.345" gives 1235 cents and "-1.005" gives -101.
    if (amount.fraction.size() > 2 && amount.fraction.at(2) >= u'5')
        cents = incremented(cents);
    cents = Text::withoutLeadingZeros(cents);
    // A result that rounds to zero carries no sign: "-0.004" gives "0".
    if (amount.negative && cents != QStringLiteral("0"))
        cents.prepend(u'-');
    return cents;
}

} // namespace

namespace Money {

QString CentsToDollars(const QString& strCents) {
    // Pads with zeros so there is at least one dollar digit: "5" gives "$0.05" and "50" gives
    // "$0.50".
    switch (strCents.size()) {
    case 0:
        return {};
    case 1:
        return QStringLiteral("$0.0") + strCents;
    case 2:
        return QStringLiteral("$0.") + strCents;
    default:
        return QStringLiteral("$") + strCents.left(strCents.size() - 2) + u'.' + strCents.right(2);
    }
}

std::optional<qint64> WholeNumber(const QString& text, qint64 min, qint64 max) {
    const QString trimmed = Text::trimSpaces(text).toString();
    qsizetype i = 0;
    bool negative = false;
    if (i < trimmed.size() && (trimmed.at(i) == u'-' || trimmed.at(i) == u'+'))
        negative = trimmed.at(i++) == u'-';
    // At least one digit must follow the optional sign, so "", "-" and ",5" give nullopt.
    if (i >= trimmed.size() || !isDigit(trimmed.at(i)))
        return std::nullopt;
    // Accumulate as a negative number so the most negative value fits too.
    qint64 value = 0;
    const qint64 lowest = std::numeric_limits<qint64>::min();
    for (; i < trimmed.size(); ++i) {
        const QChar c = trimmed.at(i);
        // A comma is skipped only between two digits; the scan starts at a digit, so i - 1 is
        // always in range here.
        if (c == u',' && isDigit(trimmed.at(i - 1)) && i + 1 < trimmed.size() &&
            isDigit(trimmed.at(i + 1)))
            continue;
        if (!isDigit(c))
            return std::nullopt;
        const int digit = c.unicode() - u'0';
        // Checks before multiplying that value * 10 - digit stays at or above the lowest value;
        // integer division truncates toward zero, so the bound is exact for every digit.
        if (value < (lowest + digit) / 10)
            return std::nullopt;
        value = value * 10 - digit;
    }
    if (!negative) {
        // The magnitude one past the largest value, 9223372036854775808, accumulates to the lowest
        // value and cannot be negated.
        if (value == lowest)
            return std::nullopt;
        value = -value;
    }
    if (value < min || value > max)
        return std::nullopt;
    return value;
}

QString DollarsToCents(const QString& strMyBid) {
    QString text = Text::trimSpaces(strMyBid).toString();
    // Every dollar sign is removed, wherever it stands; spaces it exposes are trimmed again by
    // WholeNumber or skipped by readLeadingAmount.
    text.remove(u'$');
    if (text.isEmpty())
        return {};
    // Any point sends the text down the rounding path, which throws nothing and has no range
    // limit.
    if (text.contains(u'.'))
        return pointAmountToCents(text);

    const auto dollars =
        WholeNumber(text, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
    if (!dollars) {
        // Distinguish a number out of range from text that is no number at all.
        static const QRegularExpression wholeShape(QStringLiteral("^ *[-+]?[0-9](,?[0-9])* *$"));
        // The pattern accepts the same shapes WholeNumber does, so a match means the number only
        // exceeded the 32-bit range.
        if (wholeShape.match(text).hasMatch())
            throw AppError(AppError::Overflow, QStringLiteral("Overflow"));
        throw AppError(AppError::TypeMismatch, QStringLiteral("Type mismatch"));
    }
    // Whole dollars get two zero cent digits: "$1,250" gives "125000".
    return QString::number(*dollars) + QStringLiteral("00");
}

QString LeadingNumberText(const QString& text) {
    // Commas are not taken as grouping here, so "1,234" gives "1".
    LeadingAmount amount = readLeadingAmount(text, false);
    QString whole =
        Text::withoutLeadingZeros(amount.whole.isEmpty() ? QStringLiteral("0") : amount.whole);
    while (amount.fraction.endsWith(u'0'))
        amount.fraction.chop(1);
    QString number = amount.fraction.isEmpty() ? whole : whole + u'.' + amount.fraction;
    if (amount.negative && number != QStringLiteral("0"))
        number.prepend(u'-');
    return number;
}

bool HighestBidder(const QString& strMyBid, const QString& strHighBid) {
    // An empty monitored bid counts as highest; an empty high bid does not parse and gives false.
    if (strMyBid.isEmpty())
        return true;
    constexpr qint64 min = std::numeric_limits<qint64>::min();
    constexpr qint64 max = std::numeric_limits<qint64>::max();
    const auto myBid = WholeNumber(strMyBid, min, max);
    const auto highBid = WholeNumber(strHighBid, min, max);
    if (!myBid || !highBid)
        return false;
    return *myBid >= *highBid;
}

} // namespace Money
