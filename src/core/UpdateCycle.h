#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

// The refresh of one item and the timer's tick handler, provided by the updating library. It
// announces what it found; the windows and the tray subscribe.
class UpdateCycle : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void UpdateItem(int intIndex) = 0;
    virtual void UpdateTimer_Timer() = 0;
    // An update pass is running.
    virtual bool busy() const { return false; }

Q_SIGNALS:
    // The item at this position was read again from its page.
    void itemRefreshed(int position);
    // Another bidder has just beaten the monitored bid: the grid shows it at once, then the
    // user is alerted with this text. The refresh waits for whoever listens.
    void itemOutbid(int position, const QString& alertText);
    // A pass, or the refresh of the items about to close, is over: the windows show it.
    void refreshed(const QDateTime& at);
    // The pages of a site arrive but its site file no longer reads them.
    void siteWarning(const QString& text);
    // An item with a monitored bid is about to close.
    void endingSoon(const QString& text);
};
