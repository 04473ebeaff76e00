/*
 * Abstract window interface that adds a grid refresh to AppWindow.
 */
#pragma once

#include "AppWindow.h"

class MainWindowApi : public AppWindow {
public:
    virtual void RefreshGrid() = 0;
};
