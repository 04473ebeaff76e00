#pragma once

#include <QString>

// Hands a web address to the user's browser. Neither waits for nor looks at the outcome.
class BrowserLauncher {
public:
    virtual ~BrowserLauncher() = default;
    virtual void open(const QString& address) = 0;
};
