#pragma once

// The program as it starts, for the start-up benchmarks: the real main window and ticker, real
// message boxes, no browser; start() returns once the main window is on the screen.
#include "AuctionDummy.h"
#include "AuctionTicker.h"
#include "BrowserLauncher.h"
#include "GavelryForm.h"
#include "JsonSiteEngine.h"
#include "MessageBoxPrompter.h"
#include "SystemClock.h"
#include "Twips.h"

#include <QCoreApplication>
#include <QWindow>

struct StartRig {
    class NoBrowser : public BrowserLauncher {
    public:
        void open(const QString&) override {}
    };

    MessageBoxPrompter prompter;
    SystemClock clock;
    NoBrowser browser;
    std::unique_ptr<AuctionDummy> app;

    explicit StartRig(const QString& listFile) {
        AppServices services;
        services.fileName = listFile;
        services.screenSizeTwips = &Twips::primaryScreenSize;
        services.createEngine = [] { return std::make_unique<JsonSiteEngine>(); };
        services.prompter = &prompter;
        services.clock = &clock;
        app = std::make_unique<AuctionDummy>(services);
        app->windows().setMainFactory([this] { return new GavelryForm(*app, browser, QString()); });
        app->windows().setTickerFactory([this] { return new AuctionTicker(*app); });
    }

    GavelryForm& start() {
        auto& form = static_cast<GavelryForm&>(app->windows().mainWindow());
        form.Show();
        while (!form.windowHandle() || !form.windowHandle()->isExposed())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        QCoreApplication::processEvents();
        return form;
    }
};
