#include "WindowRegistry.h"

#include "AppError.h"

WindowRegistry::~WindowRegistry() {
    if (m_main)
        m_main->dispose();
    if (m_ticker)
        m_ticker->dispose();
}

template <typename Window, typename Factory>
Window& WindowRegistry::ensure(Window*& slot, Factory& factory) {
    if (slot)
        return *slot;
    if (!factory)
        throw AppError(AppError::ObjectRequired, QStringLiteral("Object required"));
    Window* window = factory();
    slot = window;
    try {
        window->Load();
    } catch (...) {
        slot = nullptr;
        window->dispose();
        throw;
    }
    return *window;
}

template <typename Window> void WindowRegistry::unload(Window*& slot) {
    if (!slot)
        return;
    Window* window = slot;
    window->Unload();
    slot = nullptr;
    window->dispose();
}

MainWindowApi& WindowRegistry::mainWindow() {
    return ensure(m_main, m_mainFactory);
}

TickerWindowApi& WindowRegistry::tickerWindow() {
    return ensure(m_ticker, m_tickerFactory);
}

void WindowRegistry::unloadMain() {
    unload(m_main);
}

void WindowRegistry::unloadTicker() {
    unload(m_ticker);
}
