#pragma once

#include <QString>
#include <QStringView>

// The currency of an amount read from a page, as an ISO 4217 code, and amounts shown in it.
// Amounts stay text of whole hundredths of the shown unit, whatever the currency.
class Currency {
public:
    // The currency a price text names by code ("EUR 47,10"), symbol ("€", "£", "¥", "円",
    // "zł") or a site's form ("US $", "C $", "AU $"); empty when it names none. A lone "$" is
    // the US dollar.
    static QString recognise(QStringView text);
    // Digits after the decimal point the currency shows: 0 for the yen and its like, else 2.
    static int decimals(const QString& code);
    // The amount in hundredths shown in the currency: "$12.34" for USD or an unknown currency
    // (the dollar text of old), "€47.10", "£1,234.56", "CHF 12.00", "¥14,240".
    static QString format(const QString& strCents, const QString& code);
};
