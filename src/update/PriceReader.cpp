#include "PriceReader.h"

#include "Text.h"

#include <QRegularExpression>

namespace {

bool isGroupSpace(QChar c) {
    return c == u' ' || c == QChar(0xA0) || c == QChar(0x202F) || c == QChar(0x2009);
}

// Splits the amount's digits into whole and fraction by the separator that acts as the
// decimal mark: the last one of two kinds, or a lone one followed by one or two digits.
void splitAmount(const QString& token, QString& whole, QString& fraction) {
    const qsizetype lastDot = token.lastIndexOf(u'.');
    const qsizetype lastComma = token.lastIndexOf(u',');
    qsizetype decimal = -1;
    if (lastDot >= 0 && lastComma >= 0) {
        decimal = qMax(lastDot, lastComma);
    } else if (const qsizetype last = qMax(lastDot, lastComma); last >= 0) {
        const QChar mark = token.at(last);
        const qsizetype digitsAfter = token.size() - last - 1;
        if (token.count(mark) == 1 && digitsAfter != 3)
            decimal = last;
    }
    for (qsizetype i = 0; i < token.size(); ++i) {
        if (!token.at(i).isDigit())
            continue;
        (decimal >= 0 && i > decimal ? fraction : whole).append(token.at(i));
    }
}

} // namespace

QString PriceReader::toCents(QStringView text) {
    static const QRegularExpression amount(QStringLiteral(
        "[0-9](?:[0-9]|[.,'](?=[0-9])|[ \\x{A0}\\x{202F}\\x{2009}](?=[0-9]{3}(?![0-9])))*"));
    const QRegularExpressionMatch match = amount.match(text);
    if (!match.hasMatch())
        return {};
    QString token = match.captured(0);
    token.removeIf(isGroupSpace);
    token.remove(u'\'');

    QString whole;
    QString fraction;
    splitAmount(token, whole, fraction);
    const QString cents =
        Text::withoutLeadingZeros(whole + QString(fraction + QStringLiteral("00")).left(2));
    // Keep a whole number of cents that any comparison can still read.
    return cents.size() > 18 ? QString() : cents;
}
