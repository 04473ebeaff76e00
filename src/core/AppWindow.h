#pragma once

// A top-level window as the application object sees it. Load and Unload run the window's own
// steps, which include registering with the application object (AddRef / Release).
class AppWindow {
public:
    virtual ~AppWindow() = default;
    virtual void Load() = 0;
    virtual void Unload() = 0;
    virtual bool isVisible() const = 0;
    virtual void Show() = 0;
    // Frees the window once unloaded; widgets defer this to the event loop.
    virtual void dispose() { delete this; }
};
