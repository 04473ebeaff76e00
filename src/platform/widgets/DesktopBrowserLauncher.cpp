#include "DesktopBrowserLauncher.h"

#include <QDesktopServices>
#include <QUrl>

bool DesktopBrowserLauncher::isWebAddress(const QString& address) {
    const QUrl url(address, QUrl::StrictMode);
    return url.isValid() && !url.host().isEmpty() &&
           (url.scheme() == QStringLiteral("http") || url.scheme() == QStringLiteral("https"));
}

void DesktopBrowserLauncher::open(const QString& address) {
    if (isWebAddress(address))
        QDesktopServices::openUrl(QUrl(address, QUrl::StrictMode));
}
