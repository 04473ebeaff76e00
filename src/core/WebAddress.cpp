/*
 * Accepts a URL only when it is valid, has a host, and uses http or https.
 */
#include "WebAddress.h"

#include <QUrl>

namespace WebAddress {

bool isHttp(const QUrl& url) {
    return url.isValid() && !url.host().isEmpty() &&
           (url.scheme() == QStringLiteral("http") || url.scheme() == QStringLiteral("https"));
}

} // namespace WebAddress
