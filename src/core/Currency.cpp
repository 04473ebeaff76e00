/*
 * Finds the currency a price text names, first by a known three-letter code and then by symbol,
 * and formats hundredths in a currency. format leaves an empty code, USD and non-digit amounts to
 * Money::CentsToDollars. Otherwise it pads, trims leading zeros, groups thousands and adds a
 * prefix.
 */
#include "Currency.h"

#include "Money.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>

namespace {

// Codes a page may show; a three-letter word elsewhere in a price text is not taken for one.
const QStringList& knownCodes() {
    static const QStringList codes = {
        QStringLiteral("USD"), QStringLiteral("EUR"), QStringLiteral("GBP"), QStringLiteral("CHF"),
        QStringLiteral("PLN"), QStringLiteral("JPY"), QStringLiteral("CAD"), QStringLiteral("AUD"),
        QStringLiteral("NZD"), QStringLiteral("SEK"), QStringLiteral("NOK"), QStringLiteral("DKK"),
        QStringLiteral("CZK"), QStringLiteral("HUF"), QStringLiteral("HKD"), QStringLiteral("SGD"),
        QStringLiteral("CNY"), QStringLiteral("KRW"), QStringLiteral("INR"), QStringLiteral("MXN"),
        QStringLiteral("BRL"), QStringLiteral("TWD"), QStringLiteral("ILS"), QStringLiteral("ZAR")};
    return codes;
}

struct Sign {
    const char16_t* text;
    const char* code;
};

// Longest forms first: "US $" before "$".
constexpr Sign kSigns[] = {
    {u"US $", "USD"}, {u"US$", "USD"},  {u"C $", "CAD"}, {u"CA$", "CAD"}, {u"AU $", "AUD"},
    {u"A$", "AUD"},   {u"NZ $", "NZD"}, {u"HK$", "HKD"}, {u"S$", "SGD"},  {u"R$", "BRL"},
    {u"€", "EUR"},    {u"£", "GBP"},    {u"¥", "JPY"},   {u"￥", "JPY"},  {u"円", "JPY"},
    {u"zł", "PLN"},   {u"₩", "KRW"},    {u"₹", "INR"},   {u"Fr.", "CHF"}, {u"$", "USD"},
};

} // namespace

QString Currency::recognise(QStringView text) {
    static const QRegularExpression word(QStringLiteral("\\b([A-Z]{3})\\b"));
    // Only whole upper-case words count, so "EUR 47,10" gives EUR, while "usd" or an unlisted
    // "ABC" gives nothing from this pass.
    for (auto it = word.globalMatch(text); it.hasNext();) {
        const QString code = it.next().captured(1);
        if (knownCodes().contains(code))
            return code;
    }
    // The first sign in table order wins, so a text showing two symbols takes the one listed
    // earlier in kSigns, not the one earlier in the text.
    for (const Sign& sign : kSigns)
        if (text.contains(QStringView(sign.text), Qt::CaseSensitive))
            return QString::fromLatin1(sign.code);
    return {};
}

int Currency::decimals(const QString& code) {
    static const QStringList whole = {QStringLiteral("JPY"), QStringLiteral("KRW"),
                                      QStringLiteral("HUF"), QStringLiteral("TWD")};
    return whole.contains(code) ? 0 : 2;
}

namespace {

// "1234567" -> "1,234,567"
QString grouped(const QString& digits) {
    QString out;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A comma goes before each digit that starts a group of three counted from the right: for
        // "1234567", before i = 1 and i = 4.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += u',';
        out += digits.at(i);
    }
    return out;
}

QString prefixOf(const QString& code) {
    static const QHash<QString, QString> symbols = {{QStringLiteral("EUR"), QStringLiteral("€")},
                                                    {QStringLiteral("GBP"), QStringLiteral("£")},
                                                    {QStringLiteral("JPY"), QStringLiteral("¥")}};
    // Codes without a symbol get the code and a space, as in "CHF 12.00".
    return symbols.value(code, code + u' ');
}

} // namespace

QString Currency::format(const QString& strCents, const QString& code) {
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    if (code.isEmpty() || code == QStringLiteral("USD") || !digits.match(strCents).hasMatch())
        return Money::CentsToDollars(strCents);
    const QString padded =
        strCents.size() < 3 ? QString(3 - strCents.size(), u'0') + strCents : strCents;
    QString whole = padded.left(padded.size() - 2);
    // "0012345" leaves whole "00123", trimmed to "123"; a lone "0" stays.
    while (whole.size() > 1 && whole.startsWith(u'0'))
        whole.remove(0, 1);
    const QString text =
        decimals(code) == 0 ? grouped(whole) : grouped(whole) + u'.' + padded.right(2);
    return prefixOf(code) + text;
}
