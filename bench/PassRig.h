#pragma once

// The application object as an update pass runs it, for the pass benchmarks: the real fetcher
// and updater over the given sites, a list of items of one site.
#include "AuctionDummy.h"
#include "HttpPageFetcher.h"
#include "ItemUpdater.h"
#include "JsonSiteEngine.h"
#include "SystemClock.h"

#include <QTemporaryDir>
#include <functional>
#include <sys/resource.h>

inline double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct PassRig {
    QTemporaryDir dir;
    SystemClock clock;
    ItemUpdater* updater = nullptr;
    std::unique_ptr<AuctionDummy> app;

    // site: the one site file the engine reads, besides the built-in ones when builtIn.
    PassRig(const QByteArray& site, bool builtIn) {
        AppServices services;
        services.fileName = dir.filePath(QStringLiteral("Auctions.dat"));
        services.screenSizeTwips = [] { return QSize(15360, 11520); };
        services.createEngine = [site, builtIn] {
            auto engine = std::make_unique<JsonSiteEngine>(builtIn, QStringList());
            engine->addSite(site, QStringLiteral("bench"));
            return engine;
        };
        services.createFetcher = [] { return std::make_unique<HttpPageFetcher>(); };
        services.createUpdateCycle = [this](AuctionDummy& owner) {
            auto created = std::make_unique<ItemUpdater>(owner);
            updater = created.get();
            return created;
        };
        services.clock = &clock;
        app = std::make_unique<AuctionDummy>(services);
        app->Load();
        app->set_m_bTickerBordered(false);
    }

    void addItems(const QString& source, int count, const std::function<QString(int)>& idOf) {
        for (int i = 0; i < count; ++i) {
            auto item = std::make_shared<AuctionItem>();
            item->setSource(source);
            item->setItemId(idOf(i));
            item->setHighestBid(true);
            app->m_objAuctions()->Add(item);
        }
    }
};
