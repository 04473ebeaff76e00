/*
 * Checks that DesktopBrowserLauncher::isWebAddress accepts only http and https addresses that name
 * a host.
 */
#include "DesktopBrowserLauncher.h"

#include <QTest>

class TestDesktopBrowserLauncher : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void onlyWebAddressesAreHandedOn_data();
    void onlyWebAddressesAreHandedOn();
};

void TestDesktopBrowserLauncher::onlyWebAddressesAreHandedOn_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("handedOn");
    // Empty text, local files, bare paths, script and other schemes, and an http address with no
    // host must all be refused.
    QTest::newRow("https page") << "https://www.example.com/itm/123" << true;
    QTest::newRow("http page") << "http://127.0.0.1:8642/lot/1001" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("local file") << "file:///etc/passwd" << false;
    QTest::newRow("bare path") << "/usr/bin/xterm" << false;
    QTest::newRow("javascript") << "javascript:alert(1)" << false;
    QTest::newRow("other scheme") << "smb://host/share" << false;
    QTest::newRow("no host") << "http://" << false;
}

void TestDesktopBrowserLauncher::onlyWebAddressesAreHandedOn() {
    QFETCH(QString, address);
    QTEST(DesktopBrowserLauncher::isWebAddress(address), "handedOn");
}

// No application object is needed, so the appless main is used.
QTEST_APPLESS_MAIN(TestDesktopBrowserLauncher)
#include "tst_desktopbrowserlauncher.moc"
