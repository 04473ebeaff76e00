#pragma once

#include "AppWindow.h"
#include "WindowRegistry.h"

// The main window as the rest of the program sees it.
class MainWindowApi : public AppWindow {
public:
    // Loads the main window, hidden, if need be; throws as the registry does.
    static MainWindowApi& in(WindowRegistry& windows) {
        return dynamic_cast<MainWindowApi&>(windows.mainWindow());
    }
    static MainWindowApi* loadedIn(const WindowRegistry& windows) {
        return dynamic_cast<MainWindowApi*>(windows.existingMain());
    }

    virtual void RefreshGrid() = 0;
    // The row of the item at this position shows it as it now stands.
    virtual void RefreshRow(int position) { static_cast<void>(position); }
};
