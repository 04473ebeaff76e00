#pragma once

#include "AppServices.h"
#include "AuctionCollection.h"
#include "WatchListStore.h"
#include "WatchSettings.h"
#include "WindowRegistry.h"

#include <QDateTime>
#include <QObject>
#include <memory>

class AppError;
class QTimer;

// The application object: owns the watch list, the site engine and the settings for the life of
// the program, reads "Auctions.dat" when loaded and writes it when unloaded, and counts the
// registered windows so the program ends when the last one goes.
class AuctionDummy : public QObject {
    Q_OBJECT
public:
    explicit AuctionDummy(AppServices services, QObject* parent = nullptr);
    ~AuctionDummy() override;

    bool m_bLoaded() const { return m_loaded; }
    void set_m_bLoaded(bool value) { m_loaded = value; }
    std::shared_ptr<AuctionCollection> m_objAuctions() const { return m_auctions; }
    void set_m_objAuctions(std::shared_ptr<AuctionCollection> value) {
        m_auctions = std::move(value);
    }
    std::shared_ptr<SiteEngine> m_objEngine() const { return m_engine; }
    void set_m_objEngine(std::shared_ptr<SiteEngine> value) { m_engine = std::move(value); }
    bool m_bGavelryFormLoaded() const { return m_mainLoaded; }
    void set_m_bGavelryFormLoaded(bool value) { m_mainLoaded = value; }
    bool m_bAuctionTickerLoaded() const { return m_tickerLoaded; }
    void set_m_bAuctionTickerLoaded(bool value) { m_tickerLoaded = value; }
    qint32 m_nLeft() const { return m_settings.m_nLeft; }
    void set_m_nLeft(qint32 value) { m_settings.m_nLeft = value; }
    qint32 m_nTop() const { return m_settings.m_nTop; }
    void set_m_nTop(qint32 value) { m_settings.m_nTop = value; }
    qint32 m_nWidth() const { return m_settings.m_nWidth; }
    void set_m_nWidth(qint32 value) { m_settings.m_nWidth = value; }
    qint32 m_nHeight() const { return m_settings.m_nHeight; }
    void set_m_nHeight(qint32 value) { m_settings.m_nHeight = value; }
    bool m_bTickerEnabled() const { return m_settings.m_bTickerEnabled; }
    void set_m_bTickerEnabled(bool value) { m_settings.m_bTickerEnabled = value; }
    bool m_bUpdateEnabled() const { return m_settings.m_bUpdateEnabled; }
    void set_m_bUpdateEnabled(bool value) { m_settings.m_bUpdateEnabled = value; }
    qint32 m_nUpdateRateIndex() const { return m_settings.m_nUpdateRateIndex; }
    void set_m_nUpdateRateIndex(qint32 value) { m_settings.m_nUpdateRateIndex = value; }
    bool m_bTickerBordered() const { return m_settings.m_bTickerBordered; }
    void set_m_bTickerBordered(bool value) { m_settings.m_bTickerBordered = value; }
    bool m_bTickerTopMost() const { return m_settings.m_bTickerTopMost; }
    void set_m_bTickerTopMost(bool value) { m_settings.m_bTickerTopMost = value; }

    void ExitProgram();
    // A request to end from outside the windows (a signal, the session, the tray): dialogs
    // may be open and a pass may be running, so who listens closes them and calls
    // ExitProgram once nothing is on its way. Later requests change nothing.
    void requestExit();
    bool isExitRequested() const { return m_exitRequested; }
    // The list is not written when the application object unloads (the start was cut short,
    // and the file must stay as it was).
    void discardOnUnload() { m_saveOnUnload = false; }
    // Writes the list now, after a change the user made. A failure is announced, once a run.
    bool saveList();
    // Not even the copy in the fallback folder could be written at the end: the session's
    // changes are lost, and the program should end with a failure status.
    bool listLost() const { return m_store.listLost(); }
    // How a failed start or a window that cannot load is reported.
    static QString runTimeErrorText(const AppError& error);
    void AddRef();
    void Release();
    // Takes back the AddRef of a window whose load failed; never unloads.
    void WithdrawRef() { --m_refCount; }
    void UpdateItem(int intIndex);

    // The load and unload handlers.
    void Load();
    void Unload();

    qint32 refCount() const { return m_refCount; }
    WindowRegistry& windows() { return m_windows; }
    Prompter& prompter() const { return *m_prompter; }
    QDateTime now() const;
    QRect desktopTwips() const;
    PageFetcher* InternetTransfer() const { return m_transfer.get(); }
    // A fetcher of its own, for the add-item dialog.
    std::unique_ptr<PageFetcher> newTransfer() const;
    QTimer* UpdateTimer() const { return m_updateTimer; }
    UpdateCycle* updateCycle() const { return m_updateCycle.get(); }
    QString fileName() const { return m_services.fileName; }

    // Changes the user makes to the list: each is written at once, then announced.
    void addItem(std::shared_ptr<AuctionItem> item);
    void setMyBid(int position, const QString& cents);
    void removeItem(int position);

Q_SIGNALS:
    // The application object has unloaded and no window is loaded: the program is over.
    void programEnded();
    void shutdownRequested();
    void itemAdded(int position);
    void itemEdited(int position);
    void itemRemoved(int position);
    // The list could not be written where it belongs; the text says where it went and why.
    void saveProblem(const QString& text);

private:
    WatchSettings defaultSettings() const;
    // The list of a loaded object; an error where there is none.
    AuctionCollection& loadedList() const;

    AppServices m_services;
    // The seams handed in, or the system's clock and no one to ask.
    Clock* m_clock;
    Prompter* m_prompter;
    WatchListStore m_store;
    WindowRegistry m_windows{*this};
    WatchSettings m_settings;
    bool m_loaded = false;
    bool m_mainLoaded = false;
    bool m_tickerLoaded = false;
    qint32 m_refCount = 0;
    bool m_exiting = false;
    bool m_exitRequested = false;
    bool m_saveOnUnload = true;
    std::shared_ptr<AuctionCollection> m_auctions;
    std::shared_ptr<SiteEngine> m_engine;
    std::unique_ptr<PageFetcher> m_transfer;
    // One for the life of the object, so that who listens subscribes once.
    std::unique_ptr<UpdateCycle> m_updateCycle;
    // Unloading can happen from inside an update pass (a Quit while a bid alert is open): the
    // pass's fetcher stays alive until the object loads again or is destroyed.
    std::unique_ptr<PageFetcher> m_retiredTransfer;
    QTimer* m_updateTimer = nullptr;
};
