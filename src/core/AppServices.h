#pragma once

#include <QSize>
#include <QString>
#include <functional>
#include <memory>

class AuctionDummy;
class Clock;
class PageFetcher;
class Prompter;
class SiteEngine;
class UpdateCycle;

// The seams the application object is built with; tests hand in fakes.
struct AppServices {
    QString fileName = QStringLiteral("Auctions.dat");
    std::function<QSize()> screenSizeTwips;
    std::function<std::unique_ptr<SiteEngine>()> createEngine;
    std::function<std::unique_ptr<PageFetcher>()> createFetcher;
    std::function<std::unique_ptr<UpdateCycle>(AuctionDummy&)> createUpdateCycle;
    Prompter* prompter = nullptr;
    Clock* clock = nullptr;
};
