#pragma once

#include <QObject>

class AuctionDummy;
class MessageBoxPrompter;

// Ends the program on a request from outside its windows (a shutdown signal, the end of the
// desktop session, the tray's Quit) whatever is open at the time. The open dialogs close, the
// running update pass stops, and once the last modal loop has returned to the main loop the
// program ends as by Quit: the list is written once. A request that comes while the program is
// still starting (the damaged-file notice is up) ends it without writing over the file.
class ShutdownController : public QObject {
    Q_OBJECT
public:
    enum class Start { Running, Failed, Ended };

    ShutdownController(AuctionDummy& app, MessageBoxPrompter& prompter, QObject* parent = nullptr);

    // Starts the program with its main window. Failed: the start failed and was reported.
    // Ended: a request came while starting, and the program has ended without writing.
    Start start();
    void request();
    bool requested() const { return m_requested; }

private:
    void finishWhenIdle();

    AuctionDummy& m_app;
    MessageBoxPrompter& m_prompter;
    bool m_started = false;
    bool m_requested = false;
};
