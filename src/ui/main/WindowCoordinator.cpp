#include "WindowCoordinator.h"

#include "AuctionDummy.h"
#include "MainWindowApi.h"
#include "Prompter.h"
#include "TickerCaption.h"
#include "TickerWindowApi.h"
#include "UpdateCycle.h"

WindowCoordinator::WindowCoordinator(AuctionDummy& app, Prompter& prompter, QObject* parent)
    : QObject(parent), m_app(app), m_prompter(prompter) {
    if (UpdateCycle* cycle = m_app.updateCycle()) {
        connect(cycle, &UpdateCycle::itemOutbid, this, &WindowCoordinator::itemOutbid,
                Qt::DirectConnection);
        connect(cycle, &UpdateCycle::refreshed, this, &WindowCoordinator::refreshed,
                Qt::DirectConnection);
        connect(cycle, &UpdateCycle::itemRefreshed, this, &WindowCoordinator::itemRefreshed,
                Qt::DirectConnection);
    }
}

// The grid already shows the change while the alert is up; the pass waits for the user.
void WindowCoordinator::itemOutbid(int position, const QString& text) {
    static_cast<void>(position);
    try {
        MainWindowApi::in(m_app.windows()).RefreshGrid();
    } catch (...) {
        return;
    }
    Q_EMIT listShown();
    Q_EMIT bidAlert(text);
    m_prompter.MsgBox(text, Prompter::Buttons::Ok, Prompter::Icon::None, bidAlertTitle());
}

// The title is set whether or not the ticker is loaded: setting it loads the ticker, hidden.
// The grid and the ticker's text are rebuilt only where their windows are loaded.
void WindowCoordinator::refreshed(const QDateTime& at) {
    try {
        if (m_app.m_bTickerBordered())
            TickerWindowApi::in(m_app.windows()).setCaption(TickerCaption::asOf(at.time()));
        if (m_app.m_bGavelryFormLoaded())
            MainWindowApi::in(m_app.windows()).RefreshGrid();
        if (m_app.m_bAuctionTickerLoaded())
            TickerWindowApi::in(m_app.windows()).RefreshTicker();
    } catch (...) {
        return;
    }
    Q_EMIT listShown();
}

void WindowCoordinator::itemRefreshed(int position) {
    if (MainWindowApi* main = MainWindowApi::loadedIn(m_app.windows()))
        main->RefreshRow(position);
}
