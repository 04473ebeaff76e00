/*
 * Keeps a tray icon in step with the program. The constructor connects list edits and shown lists
 * to refresh, which rebuilds the tool tip from the auction list. It connects bid alerts, save
 * problems and site warnings to notify or warn, which go through show so the latest text is kept.
 * Show and a plain click open the main window through the registry, and Quit asks the program to
 * exit.
 */
#include "TrayIcon.h"

#include "AuctionDummy.h"
#include "Pictures.h"
#include "UpdateCycle.h"
#include "WindowCoordinator.h"

#include <QMenu>
#include <QSystemTrayIcon>

TrayIcon::TrayIcon(AuctionDummy& app, WindowCoordinator& windows, QObject* parent)
    : QObject(parent), m_app(app), m_icon(new QSystemTrayIcon(Pictures::applicationIcon(), this)),
      m_menu(new QMenu) {
    m_menu->addAction(QStringLiteral("Show"), this, &TrayIcon::showMainWindow);
    // Dialogs may be open: the end goes through the same path as a shutdown request.
    m_menu->addAction(QStringLiteral("Quit"), &m_app, &AuctionDummy::requestExit);
    m_icon->setContextMenu(m_menu);
    connect(m_icon, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason why) {
                if (why == QSystemTrayIcon::Trigger)
                    showMainWindow();
            });
    connect(&windows, &WindowCoordinator::listShown, this, &TrayIcon::refresh);
    connect(&windows, &WindowCoordinator::bidAlert, this, &TrayIcon::notify);
    for (const auto edit :
         {&AuctionDummy::itemAdded, &AuctionDummy::itemEdited, &AuctionDummy::itemRemoved})
        connect(&m_app, edit, this, &TrayIcon::refresh);
    connect(&m_app, &AuctionDummy::saveProblem, this, &TrayIcon::warn);
    // With no update cycle, site warnings and closing-soon notices are never connected.
    if (const UpdateCycle* cycle = m_app.updateCycle()) {
        connect(cycle, &UpdateCycle::siteWarning, this, &TrayIcon::warn);
        connect(cycle, &UpdateCycle::endingSoon, this, [this](const QString& text) {
            show(QStringLiteral("Closing soon"), text, QSystemTrayIcon::Information, 30000);
        });
    }
    refresh();
}

TrayIcon::~TrayIcon() {
    // The menu was created without a parent, so no QObject owner frees it; the tray icon itself is
    // a child of this object.
    delete m_menu;
}

QString TrayIcon::toolTipText() const {
    const auto auctions = m_app.m_objAuctions();
    const qsizetype watched = auctions ? auctions->Count() : 0;
    qsizetype outbid = 0;
    // The list is indexed from 1 to Count, so with 3 items i takes 1, 2, 3.
    for (qsizetype i = 1; i <= watched; ++i) {
        try {
            // A false HighestBid adds one to the outbid count; a true one adds nothing.
            outbid += auctions->Item(i)->HighestBid() ? 0 : 1;
        } catch (...) {
            // An item not yet compared counts as not outbid.
        }
    }
    // The singular is used only for exactly one item, so a missing list reads "0 items watched, 0
    // outbid".
    const QString items = watched == 1 ? QStringLiteral("1 item watched")
                                       : QStringLiteral("%1 items watched").arg(watched);
    return QStringLiteral("Gavelry: %1, %2 outbid").arg(items).arg(outbid);
}

void TrayIcon::refresh() {
    m_icon->setToolTip(toolTipText());
}

// The same text as the modal alert, for a user whose main window is behind other windows.
void TrayIcon::notify(const QString& text) {
    show(WindowCoordinator::bidAlertTitle(), text, QSystemTrayIcon::Information, 15000);
}

void TrayIcon::warn(const QString& text) {
    show(QStringLiteral("Gavelry"), text, QSystemTrayIcon::Warning, 30000);
}

void TrayIcon::show(const QString& title, const QString& text, QSystemTrayIcon::MessageIcon icon,
                    int milliseconds) {
    m_lastNotification = text;
    m_icon->showMessage(title, text, icon, milliseconds);
}

// A main window that cannot load is reported, and leaves the program as it was.
void TrayIcon::showMainWindow() {
    if (AppWindow* main = m_app.windows().tryWindow(WindowRegistry::Role::Main))
        main->Show();
}
