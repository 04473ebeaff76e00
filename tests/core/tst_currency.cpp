/*
 * Table-driven tests of currency handling and closing times. They cover recognising a currency
 * code in price text, formatting cents for a code, turning a closing moment into an exact instant
 * and writing the time left. Each _data slot lists inputs with expected results, and the matching
 * slot runs one row through the function.
 */
#include "ClosingTime.h"
#include "Currency.h"

#include <QTest>

class TestCurrency : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void recognise_data();
    void recognise();
    void format_data();
    void format();
    void closingTime_data();
    void closingTime();
    void timeLeft_data();
    void timeLeft();
};

// A known code or sign anywhere in the text is enough. Site prefixes such as "US $", "C $" and "AU
// $" name their dollar, and a plain $ counts as US dollars.
void TestCurrency::recognise_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("code");
    QTest::newRow("code before") << "EUR 47,10"
                                 << "EUR";
    QTest::newRow("code after, decimal comma") << "1.234,50 EUR"
                                               << "EUR";
    QTest::newRow("Swiss francs") << "CHF 12.00"
                                  << "CHF";
    QTest::newRow("zloty code") << "PLN 99,00"
                                << "PLN";
    QTest::newRow("eBay US") << "US $34.00"
                             << "USD";
    QTest::newRow("eBay Canada") << "C $12.50"
                                 << "CAD";
    QTest::newRow("eBay Australia") << "AU $7.00"
                                    << "AUD";
    QTest::newRow("euro sign") << "47,10 €"
                               << "EUR";
    QTest::newRow("pound sign") << "£1,234.56"
                                << "GBP";
    QTest::newRow("yen sign") << "¥14,240"
                              << "JPY";
    QTest::newRow("yen written in Japanese, no decimals") << "14,240円（税 0 円）"
                                                          << "JPY";
    QTest::newRow("zloty sign") << "99,00 zł"
                                << "PLN";
    QTest::newRow("a plain dollar") << "$12"
                                    << "USD";
    QTest::newRow("an ISO code alone") << "JPY"
                                       << "JPY";
    QTest::newRow("no currency") << "1,234.50"
                                 << "";
    // Three capital letters alone are not enough: NEW is no currency code, so the result is empty.
    QTest::newRow("a word that is no code") << "NEW 12.00"
                                            << "";
    QTest::newRow("unknown text") << "Make an offer"
                                  << "";
}

void TestCurrency::recognise() {
    QFETCH(QString, text);
    QTEST(Currency::recognise(text), "code");
}

// US dollars and an unknown code keep the old output, a point before the last two digits with no
// grouping. Other codes get a sign or code plus thousands groups, and yen gets no decimals, so
// 1424000 cents is ¥14,240.
void TestCurrency::format_data() {
    QTest::addColumn<QString>("cents");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("shown");
    QTest::newRow("US dollars exactly as ever") << "123456"
                                                << "USD"
                                                << "$1234.56";
    QTest::newRow("no currency known: as ever") << "1234"
                                                << ""
                                                << "$12.34";
    QTest::newRow("euro") << "4710"
                          << "EUR"
                          << "€47.10";
    QTest::newRow("pound with groups") << "123456"
                                       << "GBP"
                                       << "£1,234.56";
    QTest::newRow("Swiss francs by code") << "1200"
                                          << "CHF"
                                          << "CHF 12.00";
    QTest::newRow("yen without decimals") << "1424000"
                                          << "JPY"
                                          << "¥14,240";
    QTest::newRow("a few cents") << "5"
                                 << "EUR"
                                 << "€0.05";
    QTest::newRow("millions") << "123456789"
                              << "EUR"
                              << "€1,234,567.89";
    // Text that is not a number falls back to the dollar text, which only puts a point before the
    // last two characters.
    QTest::newRow("not a number: as the dollar text") << "abc"
                                                      << "EUR"
                                                      << "$a.bc";
    QTest::newRow("empty") << ""
                           << "EUR"
                           << "";
}

void TestCurrency::format() {
    QFETCH(QString, cents);
    QFETCH(QString, code);
    QTEST(Currency::format(cents, code), "shown");
}

// Only moments that give an exact instant are accepted: ISO 8601 with an offset or Z, and bare
// numbers as seconds or milliseconds since 1970. A time with no offset or a written-out date is
// rejected.
void TestCurrency::closingTime_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("utc"); // empty for none
    // +09:00 is nine hours ahead of UTC, so 21:32:38 there is 12:32:38Z.
    QTest::newRow("ISO with offset") << "2026-11-21T21:32:38+09:00"
                                     << "2026-11-21T12:32:38Z";
    QTest::newRow("ISO in UTC") << "2026-12-24T18:00:00Z"
                                << "2026-12-24T18:00:00Z";
    // The -05:00 offset adds five hours, taking 18:00 to 23:00Z; the ISODate string leaves out the
    // 250 ms.
    QTest::newRow("ISO with milliseconds") << "2026-12-24T18:00:00.250-05:00"
                                           << "2026-12-24T23:00:00Z";
    QTest::newRow("seconds since 1970") << "1795264358"
                                        << "2026-11-21T12:32:38Z";
    QTest::newRow("milliseconds since 1970") << "1456901575000"
                                             << "2016-03-02T06:52:55Z";
    QTest::newRow("no offset: nothing certain") << "2026-12-24T18:00:00"
                                                << "";
    QTest::newRow("a date as people write it") << "Dec 24, 2026 18:00"
                                               << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TestCurrency::closingTime() {
    QFETCH(QString, text);
    QFETCH(QString, utc);
    const QDateTime moment = ClosingTime::parse(text);
    // A valid result is expected exactly when the row gives a UTC time.
    QCOMPARE(moment.isValid(), !utc.isEmpty());
    if (utc.isEmpty())
        return;
    QCOMPARE(moment.toUTC().toString(Qt::ISODate), utc);
    // Written back to the second, with its offset.
    QCOMPARE(ClosingTime::parse(ClosingTime::text(moment)).toSecsSinceEpoch(),
             moment.toSecsSinceEpoch());
}

// Whole minutes drop the seconds, so 300 becomes 5 min, and a negative count shows as 0 s.
void TestCurrency::timeLeft_data() {
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("seconds") << qint64(45) << "45 s";
    QTest::newRow("minutes and seconds") << qint64(270) << "4 min 30 s";
    QTest::newRow("whole minutes") << qint64(300) << "5 min";
    QTest::newRow("past") << qint64(-3) << "0 s";
}

void TestCurrency::timeLeft() {
    QFETCH(qint64, seconds);
    QTEST(ClosingTime::timeLeft(seconds), "text");
}

// These tests need no application object.
QTEST_APPLESS_MAIN(TestCurrency)
#include "tst_currency.moc"
