/*
 * Table-driven tests of the text-based money conversions. They cover cents text to a dollar
 * string, typed dollar amounts to cents text, whether a monitored bid is still the highest, and
 * the leading number of typed text. Amounts stay strings throughout, so the expected values pin
 * down behaviour such as kept leading zeros and unexamined signs. Errors come as AppError numbers,
 * checked by catching them.
 */
#include "AppError.h"
#include "Money.h"

#include <QTest>

class TestMoney : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void centsToDollars_data();
    void centsToDollars();
    void dollarsToCents_data();
    void dollarsToCents();
    void dollarsToCentsFails_data();
    void dollarsToCentsFails();
    void highestBidder_data();
    void highestBidder();
    void leadingNumberText_data();
    void leadingNumberText();
};

// CentsToDollars works on characters, not on the value. It pads to three digits, puts $ first and
// a point before the last two, so 0012 stays $00.12 and -5 becomes $0.-5.
void TestMoney::centsToDollars_data() {
    QTest::addColumn<QString>("cents");
    QTest::addColumn<QString>("dollars");
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("one digit") << "5"
                               << "$0.05";
    QTest::newRow("two digits with a leading zero") << "05"
                                                    << "$0.05";
    QTest::newRow("two digits") << "25"
                                << "$0.25";
    QTest::newRow("one dollar") << "100"
                                << "$1.00";
    QTest::newRow("zero as three digits") << "000"
                                          << "$0.00";
    QTest::newRow("leading zeros stay") << "0012"
                                        << "$00.12";
    QTest::newRow("hundreds") << "12345"
                              << "$123.45";
    QTest::newRow("sign is not examined") << "-5"
                                          << "$0.-5";
}

void TestMoney::centsToDollars() {
    QFETCH(QString, cents);
    QFETCH(QString, dollars);
    QCOMPARE(Money::CentsToDollars(cents), dollars);
}

// Spaces, tabs, line feeds, the $ and comma groups are skipped. Without a point the whole number
// is written with 00 after it, so 007 gives 700 and 0 gives 000.
void TestMoney::dollarsToCents_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("cents");
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("dollar sign alone") << "$"
                                       << "";
    QTest::newRow("spaces only") << "   "
                                 << "";
    QTest::newRow("whole dollars") << "5"
                                   << "500";
    QTest::newRow("whole dollars with sign") << "$5"
                                             << "500";
    QTest::newRow("spaces on both sides") << "  $5  "
                                          << "500";
    QTest::newRow("zero") << "0"
                          << "000";
    QTest::newRow("leading zeros") << "007"
                                   << "700";
    QTest::newRow("negative") << "-5"
                              << "-500";
    QTest::newRow("group separator") << "$1,234"
                                     << "123400";
    QTest::newRow("dollars and cents") << "12.34"
                                       << "1234";
    QTest::newRow("dollars and cents with sign") << "$12.34"
                                                 << "1234";
    // With a point the amount is rounded to whole cents and written as a plain number, so $0.05
    // gives 5, not 005, and 0.00 gives 0.
    QTest::newRow("cents only") << "$0.05"
                                << "5";
    QTest::newRow("zero with cents") << "0.00"
                                     << "0";
    QTest::newRow("point first") << ".50"
                                 << "50";
    // Trailing letters are tolerated once a point is present, and letters alone around a point
    // give 0.
    QTest::newRow("letters after the amount") << "12.34abc"
                                              << "1234";
    QTest::newRow("letters with a point") << "abc.de"
                                          << "0";
    // An amount with a point is the cents of the dollar amount typed.
    QTest::newRow("one cent digit") << "12.5"
                                    << "1250";
    QTest::newRow("point without cents") << "12."
                                         << "1200";
    // Halves round up: 1.234 gives 123, 1.235 gives 124, and 9.999 rounds to 1000, carrying into
    // the dollars.
    QTest::newRow("three cent digits round down") << "1.234"
                                                  << "123";
    QTest::newRow("three cent digits round up") << "1.235"
                                                << "124";
    QTest::newRow("rounding carries into dollars") << "9.999"
                                                   << "1000";
    QTest::newRow("group separator with point") << "$1,234.56"
                                                << "123456";
    QTest::newRow("negative with point") << "-1.5"
                                         << "-150";
    // Negative zero is written as a plain 0.
    QTest::newRow("negative zero with point") << "-0.00"
                                              << "0";
    QTest::newRow("tabs and line feeds skipped") << "1\t2.\n34"
                                                 << "1234";
    // 2147483647 is the largest whole amount accepted; its cents, 214748364700, are written as
    // text past the 32-bit range.
    QTest::newRow("largest whole amount") << "2147483647"
                                          << "214748364700";
}

void TestMoney::dollarsToCents() {
    QFETCH(QString, typed);
    QFETCH(QString, cents);
    QCOMPARE(Money::DollarsToCents(typed), cents);
}

// Without a point, any stray text is a type mismatch, and whole amounts past 2147483647 overflow
// however long they are.
void TestMoney::dollarsToCentsFails_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("number");
    QTest::newRow("letters without a point") << "abc" << int(AppError::TypeMismatch);
    QTest::newRow("digits then letters") << "12abc" << int(AppError::TypeMismatch);
    QTest::newRow("misplaced separator") << "1,,2" << int(AppError::TypeMismatch);
    QTest::newRow("beyond the 32-bit range") << "3000000000" << int(AppError::Overflow);
    QTest::newRow("far beyond any range") << "99999999999999999999999" << int(AppError::Overflow);
}

void TestMoney::dollarsToCentsFails() {
    QFETCH(QString, typed);
    QFETCH(int, number);
    // QFAIL runs only if no AppError was thrown; a thrown error must carry the row's number.
    try {
        Money::DollarsToCents(typed);
        QFAIL("no error raised");
    } catch (const AppError& error) {
        QCOMPARE(int(error.number()), number);
    }
}

// An empty monitored bid always counts as highest, and a tie counts as highest too. Otherwise an
// empty high bid, or a monitored bid that is letters, fractional or past 64 bits, gives false.
void TestMoney::highestBidder_data() {
    QTest::addColumn<QString>("myBid");
    QTest::addColumn<QString>("highBid");
    QTest::addColumn<bool>("highest");
    QTest::newRow("no monitored bid") << ""
                                      << "500" << true;
    QTest::newRow("no bids at all") << ""
                                    << "" << true;
    // Compared as numbers, 1000 beats 999, although as text 999 would sort after it.
    QTest::newRow("above, compared as numbers") << "1000"
                                                << "999" << true;
    QTest::newRow("tie") << "1000"
                         << "1000" << true;
    QTest::newRow("below") << "1000"
                           << "1001" << false;
    QTest::newRow("empty high bid") << "500"
                                    << "" << false;
    QTest::newRow("letters") << "letters"
                             << "100" << false;
    QTest::newRow("zero as three digits below one") << "000"
                                                    << "1" << false;
    QTest::newRow("zero tie") << "0"
                              << "0" << true;
    QTest::newRow("leading zeros tie") << "000"
                                       << "0" << true;
    // Values past 32 bits still compare: 3000000000 against 1.
    QTest::newRow("beyond 32 bits still compares") << "3000000000"
                                                   << "1" << true;
    QTest::newRow("beyond 32 bits both sides") << "3000000001"
                                               << "3000000002" << false;
    QTest::newRow("beyond 64 bits") << "99999999999999999999"
                                    << "1" << false;
    QTest::newRow("fraction is not a whole number") << "10.5"
                                                    << "1" << false;
}

void TestMoney::highestBidder() {
    QFETCH(QString, myBid);
    QFETCH(QString, highBid);
    QFETCH(bool, highest);
    QCOMPARE(Money::HighestBidder(myBid, highBid), highest);
}

// Reads the number at the start of the text, skipping spaces anywhere, and writes it back without
// trailing zeros. The first character that cannot continue a number ends it, and text with no
// number at all, such as one starting with $, gives 0.
void TestMoney::leadingNumberText_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("number");
    QTest::newRow("whole") << "25"
                           << "25";
    QTest::newRow("cents") << "12.34"
                           << "12.34";
    QTest::newRow("trailing zero dropped") << "12.50"
                                           << "12.5";
    QTest::newRow("zero cents dropped") << "12.00"
                                        << "12";
    QTest::newRow("dollar sign first") << "$25"
                                       << "0";
    QTest::newRow("letters") << "lots"
                             << "0";
    QTest::newRow("empty") << ""
                           << "0";
    QTest::newRow("zero") << "0"
                          << "0";
    QTest::newRow("negative") << "-3.10"
                              << "-3.1";
    QTest::newRow("spaces skipped anywhere") << " 2 5 "
                                             << "25";
    // A comma ends the number, so 12,000 reads as 12.
    QTest::newRow("stops at a comma") << "12,000"
                                      << "12";
    QTest::newRow("leading zeros") << "007.50"
                                   << "7.5";
    QTest::newRow("text after the number") << "30 dollars"
                                           << "30";
}

void TestMoney::leadingNumberText() {
    QFETCH(QString, typed);
    QTEST(Money::LeadingNumberText(typed), "number");
}

QTEST_APPLESS_MAIN(TestMoney)
#include "tst_money.moc"
