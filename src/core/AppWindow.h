#pragma once

// A top-level window as the application object sees it. Load and Unload are the window's own
// steps only: registering with the application object and the loaded flags are the registry's.
class AppWindow {
public:
    virtual ~AppWindow() = default;
    virtual void Load() = 0;
    virtual void Unload() {}
    virtual bool isVisible() const = 0;
    virtual void Show() = 0;
    // Frees the window once unloaded; widgets defer this to the event loop.
    virtual void dispose() { delete this; }
};
