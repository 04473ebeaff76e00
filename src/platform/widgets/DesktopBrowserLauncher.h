#pragma once

#include "BrowserLauncher.h"

// Opens http and https addresses in the desktop's default browser; anything else (a file, a
// program, another scheme) is dropped, so an address from a site file can never start a program.
class DesktopBrowserLauncher : public BrowserLauncher {
public:
    static bool isWebAddress(const QString& address);
    void open(const QString& address) override;
};
