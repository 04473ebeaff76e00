#pragma once

#include "MainWindowApi.h"
#include "TickerWindowApi.h"

#include <functional>

// Holds the two top-level windows and loads each on first use: asking for a window that is not
// loaded creates it and runs its load, leaving it hidden.
class WindowRegistry {
public:
    using MainFactory = std::function<MainWindowApi*()>;
    using TickerFactory = std::function<TickerWindowApi*()>;

    WindowRegistry() = default;
    WindowRegistry(const WindowRegistry&) = delete;
    WindowRegistry& operator=(const WindowRegistry&) = delete;
    ~WindowRegistry();

    void setMainFactory(MainFactory factory) { m_mainFactory = std::move(factory); }
    void setTickerFactory(TickerFactory factory) { m_tickerFactory = std::move(factory); }

    MainWindowApi& mainWindow();
    TickerWindowApi& tickerWindow();
    // The window if it exists (loaded or loading), else null; never loads.
    MainWindowApi* existingMain() const { return m_main; }
    TickerWindowApi* existingTicker() const { return m_ticker; }

    void unloadMain();
    void unloadTicker();

private:
    template <typename Window, typename Factory> Window& ensure(Window*& slot, Factory& factory);
    template <typename Window> void unload(Window*& slot);

    MainFactory m_mainFactory;
    TickerFactory m_tickerFactory;
    MainWindowApi* m_main = nullptr;
    TickerWindowApi* m_ticker = nullptr;
};
