#pragma once

#include "AppWindow.h"

#include <functional>

class AppError;
class AuctionDummy;

// Holds the two top-level windows and keeps, in one place, the contract each keeps with the
// application object. Asking for a window that is not loaded creates it and loads it, hidden:
// the application object first if it is not loaded, then AddRef, then the window's own load,
// then its loaded flag. A load that fails is undone whole: the window goes, the count is as it
// was. Unloading clears the flag, unloads the other window when it is loaded but hidden, runs
// the window's own unload and calls Release last.
class WindowRegistry {
public:
    enum class Role { Main, Ticker };
    using Factory = std::function<AppWindow*()>;
    using FailureReporter = std::function<void(const AppError&)>;

    explicit WindowRegistry(AuctionDummy& app);
    WindowRegistry(const WindowRegistry&) = delete;
    WindowRegistry& operator=(const WindowRegistry&) = delete;
    ~WindowRegistry();

    void setMainFactory(Factory factory) { m_main.factory = std::move(factory); }
    void setTickerFactory(Factory factory) { m_ticker.factory = std::move(factory); }
    // Where a failed load asked for by a handler is reported.
    void setFailureReporter(FailureReporter reporter) { m_reporter = std::move(reporter); }

    // Throws what the load threw, once the load is undone.
    AppWindow& window(Role role);
    AppWindow& mainWindow() { return window(Role::Main); }
    AppWindow& tickerWindow() { return window(Role::Ticker); }
    // For event handlers, which must not let an error out: a failed load is reported here and
    // gives null.
    AppWindow* tryWindow(Role role);
    // The window if it exists (loaded or loading), else null; never loads.
    AppWindow* existing(Role role) const { return slot(role).window; }
    AppWindow* existingMain() const { return m_main.window; }
    AppWindow* existingTicker() const { return m_ticker.window; }

    void unload(Role role);
    void unloadMain() { unload(Role::Main); }
    void unloadTicker() { unload(Role::Ticker); }

private:
    struct Slot {
        Factory factory;
        AppWindow* window = nullptr;
    };

    Slot& slot(Role role) { return role == Role::Main ? m_main : m_ticker; }
    const Slot& slot(Role role) const { return role == Role::Main ? m_main : m_ticker; }
    bool isLoaded(Role role) const;
    void setLoaded(Role role, bool loaded);
    AppWindow& load(Role role);
    void reportingErrors(const std::function<void()>& step);

    AuctionDummy& m_app;
    Slot m_main;
    Slot m_ticker;
    FailureReporter m_reporter;
};
