#pragma once

#include "AppWindow.h"

#include <QString>

class TickerWindowApi : public AppWindow {
public:
    virtual void RefreshTicker() = 0;
    virtual void setCaption(const QString& caption) = 0;
    virtual QString caption() const = 0;
};
