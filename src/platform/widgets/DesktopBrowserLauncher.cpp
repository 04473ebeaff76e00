/*
 * Parses each address in strict mode and opens it only when WebAddress::isHttp accepts the parsed
 * URL.
 */
#include "DesktopBrowserLauncher.h"

#include "WebAddress.h"

#include <QDesktopServices>
#include <QUrl>

bool DesktopBrowserLauncher::isWebAddress(const QString& address) {
    return WebAddress::isHttp(QUrl(address, QUrl::StrictMode));
}

void DesktopBrowserLauncher::open(const QString& address) {
    if (isWebAddress(address))
        QDesktopServices::openUrl(QUrl(address, QUrl::StrictMode));
}
