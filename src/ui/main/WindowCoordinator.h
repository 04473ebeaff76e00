#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

class AuctionDummy;
class Prompter;

// Shows in the windows what the update pass announces: the grid redrawn before the Bid Alert
// appears, the ticker's title and text after a pass. Connected directly,
// so each step happens where the announcing code stands, in the same order as ever. A window
// that cannot load here is passed over silently, as the pass reports nothing.
class WindowCoordinator : public QObject {
    Q_OBJECT
public:
    static QString bidAlertTitle() { return QStringLiteral("Bid Alert"); }

    WindowCoordinator(AuctionDummy& app, Prompter& prompter, QObject* parent = nullptr);

Q_SIGNALS:
    // The grid shows the list anew.
    void listShown();
    // The Bid Alert is about to be shown with this text.
    void bidAlert(const QString& text);

private:
    void itemOutbid(int position, const QString& text);
    void refreshed(const QDateTime& at);
    void itemRefreshed(int position);

    AuctionDummy& m_app;
    Prompter& m_prompter;
};
