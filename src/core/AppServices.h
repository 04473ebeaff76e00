#pragma once

#include "WatchListFile.h"

#include <QRect>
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
    QString fileName = WatchListFile::defaultName();
    // Where the list goes when it cannot be written where it belongs; empty for the user's
    // state folder ($XDG_STATE_HOME/gavelry).
    QString fallbackFolder;
    std::function<QSize()> screenSizeTwips;
    // Every screen together, in twips; the primary screen alone where not given.
    std::function<QRect()> desktopTwips;
    std::function<std::unique_ptr<SiteEngine>()> createEngine;
    std::function<std::unique_ptr<PageFetcher>()> createFetcher;
    std::function<std::unique_ptr<UpdateCycle>(AuctionDummy&)> createUpdateCycle;
    // Where not given: no one to ask, and the system's clock.
    Prompter* prompter = nullptr;
    Clock* clock = nullptr;
};
