/*
 * Joins the open windows' addresses of both browser families, with Firefox's first.
 */
#include "OpenBrowserWindows.h"

#include "ChromiumSessions.h"
#include "FirefoxSessions.h"

QStringList OpenBrowserWindows::addresses(const QString& home) {
    return FirefoxSessions::windowAddresses(home) + ChromiumSessions::windowAddresses(home);
}
