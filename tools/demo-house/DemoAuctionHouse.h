#pragma once

#include "HttpServer.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>

// A simulated auction site: a dozen lots (or as many as asked for) whose bids rise over time from a
// fixed seed, some of which close. Serves an index page at / and each lot at /lot/<number>.
class DemoAuctionHouse : public QObject {
    Q_OBJECT
public:
    struct Lot {
        int number = 0;
        QString title;
        qint64 closesAfterSeconds = 0; // from the opening; negative: closed before it
        int startCents = 0;
        int stepCents = 0;
        int secondsPerBid = 0;
        QStringList bidders;
    };
    struct LotState {
        bool closed = false;
        qint64 highCents = 0;
        QString bidder;
        QDateTime closesAt;
    };

    explicit DemoAuctionHouse(std::function<QDateTime()> now = &QDateTime::currentDateTime,
                              quint32 seed = 8642, int lotCount = 12, QObject* parent = nullptr);

    // Every page is answered after this long, as a slow site would.
    void setDelayMs(int delayMs) { m_delayMs = delayMs; }

    bool listen(quint16 port);
    HttpServer& server() { return m_server; }
    const QList<Lot>& lots() const { return m_lots; }
    LotState stateOf(const Lot& lot) const;
    QByteArray lotPage(const Lot& lot) const;
    QByteArray indexPage() const;
    static QString dollars(qint64 cents);

private:
    void generateLots(quint32 seed, int lotCount);

    std::function<QDateTime()> m_now;
    QDateTime m_opened;
    QList<Lot> m_lots;
    HttpServer m_server;
    int m_delayMs = 0;
};
