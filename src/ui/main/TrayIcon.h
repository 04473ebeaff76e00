#pragma once

#include <QObject>
#include <QString>
#include <QSystemTrayIcon>

class AuctionDummy;
class WindowCoordinator;
class QMenu;

// The application icon in the desktop's system tray: its tool tip counts the watched and the
// outbid items, a click shows the main window, its menu offers Show and Quit, and a bid alert
// also goes out from it as a desktop notification.
class TrayIcon : public QObject {
    Q_OBJECT
public:
    TrayIcon(AuctionDummy& app, WindowCoordinator& windows, QObject* parent = nullptr);
    ~TrayIcon() override;

    QString toolTipText() const;
    QString lastNotification() const { return m_lastNotification; }
    QSystemTrayIcon& icon() const { return *m_icon; }

    void showMainWindow();
    void refresh();
    void notify(const QString& text);
    void warn(const QString& text);

private:
    void show(const QString& title, const QString& text, QSystemTrayIcon::MessageIcon icon,
              int milliseconds);

    AuctionDummy& m_app;
    QSystemTrayIcon* m_icon;
    QMenu* m_menu;
    QString m_lastNotification;
};
