#include "WindowRegistry.h"

#include "AppError.h"
#include "AuctionDummy.h"

namespace {

WindowRegistry::Role otherThan(WindowRegistry::Role role) {
    return role == WindowRegistry::Role::Main ? WindowRegistry::Role::Ticker
                                              : WindowRegistry::Role::Main;
}

} // namespace

WindowRegistry::WindowRegistry(AuctionDummy& app) : m_app(app) {}

WindowRegistry::~WindowRegistry() {
    for (AppWindow* window : {m_main.window, m_ticker.window})
        if (window)
            window->dispose();
}

bool WindowRegistry::isLoaded(Role role) const {
    return role == Role::Main ? m_app.m_bGavelryFormLoaded() : m_app.m_bAuctionTickerLoaded();
}

void WindowRegistry::setLoaded(Role role, bool loaded) {
    if (role == Role::Main)
        m_app.set_m_bGavelryFormLoaded(loaded);
    else
        m_app.set_m_bAuctionTickerLoaded(loaded);
}

AppWindow& WindowRegistry::window(Role role) {
    if (AppWindow* loaded = slot(role).window)
        return *loaded;
    return load(role);
}

AppWindow& WindowRegistry::load(Role role) {
    Slot& held = slot(role);
    if (!held.factory)
        throw AppError(AppError::ObjectRequired, QStringLiteral("Object required"));
    AppWindow* created = held.factory();
    held.window = created;
    bool counted = false;
    try {
        if (!m_app.m_bLoaded())
            m_app.Load();
        m_app.AddRef();
        counted = true;
        created->Load();
        setLoaded(role, true);
    } catch (...) {
        held.window = nullptr;
        if (counted)
            m_app.WithdrawRef();
        created->dispose();
        throw;
    }
    return *created;
}

AppWindow* WindowRegistry::tryWindow(Role role) {
    AppWindow* loaded = nullptr;
    reportingErrors([&] { loaded = &window(role); });
    return loaded;
}

// Clearing the flag first keeps the other window's unload from unloading this one in turn.
void WindowRegistry::unload(Role role) {
    Slot& held = slot(role);
    AppWindow* window = held.window;
    if (!window)
        return;
    setLoaded(role, false);
    const Role other = otherThan(role);
    const AppWindow* otherWindow = slot(other).window;
    if (isLoaded(other) && otherWindow && !otherWindow->isVisible())
        unload(other);
    // The window's own steps cannot keep it registered: Release comes however they end, and an
    // error in them is reported here rather than left to the handler that closed the window.
    reportingErrors([window] { window->Unload(); });
    held.window = nullptr;
    m_app.Release();
    window->dispose();
}

// Runs a step for a handler: an error it raises is reported, once, and goes no further.
void WindowRegistry::reportingErrors(const std::function<void()>& step) {
    try {
        step();
    } catch (const AppError& error) {
        if (m_reporter)
            m_reporter(error);
    } catch (const std::exception& error) {
        if (m_reporter)
            m_reporter(AppError(AppError::ObjectRequired, QString::fromLocal8Bit(error.what())));
    }
}
