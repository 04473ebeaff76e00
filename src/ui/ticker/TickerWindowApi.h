#pragma once

#include "AppWindow.h"
#include "WindowRegistry.h"

#include <QString>

// The ticker strip as the rest of the program sees it. Geometry is the outer rectangle in twips.
class TickerWindowApi : public AppWindow {
public:
    // The space the frame takes while bordered: the strip grows by kFrameHeight and moves up by
    // kFrameRise, so the marquee stays where it was.
    static constexpr int kFrameHeight = 365;
    static constexpr int kFrameRise = 320;

    // Loads the ticker if need be; throws as the registry does.
    static TickerWindowApi& in(WindowRegistry& windows) {
        return dynamic_cast<TickerWindowApi&>(windows.tickerWindow());
    }
    // The ticker if it is loaded, else null; never loads.
    static TickerWindowApi* loadedIn(const WindowRegistry& windows) {
        return dynamic_cast<TickerWindowApi*>(windows.existingTicker());
    }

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
