#pragma once

#include "AppWindow.h"

#include <QString>

// The ticker strip as the rest of the program sees it. Geometry is the outer rectangle in twips.
class TickerWindowApi : public AppWindow {
public:
    virtual void RefreshTicker() = 0;
    virtual void setCaption(const QString& caption) = 0;
    virtual QString caption() const = 0;
    virtual void Hide() = 0;
    virtual int Top() const = 0;
    virtual void setTop(int twips) = 0;
    virtual int Height() const = 0;
    virtual void setHeight(int twips) = 0;
    // The two frames and the topmost state; neither moves nor resizes the window.
    virtual void setBordered(bool bordered) = 0;
    virtual void setTopMost(bool topMost) = 0;
};
