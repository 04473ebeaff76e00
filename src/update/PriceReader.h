#pragma once

#include <QString>
#include <QStringView>

// Reads the first amount in a price text as whole cents of the currency shown:
// "US $1,234.50" -> "123450", "1.234,50 EUR" -> "123450", "$12" -> "1200", "EUR 47,10" -> "4710".
// Decimal comma and point, and group separators of either kind or of spaces, are understood.
// Empty when the text holds no amount.
class PriceReader {
public:
    static QString toCents(QStringView text);
};
