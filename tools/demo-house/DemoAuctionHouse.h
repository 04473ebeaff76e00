#pragma once

#include <QDateTime>
#include <QFuture>
#include <QHttpServer>
#include <QList>
#include <QString>
#include <QThreadPool>
#include <functional>

class QHttpServerResponse;

// A simulated auction site: a dozen lots (or as many as asked for) whose bids rise over time from a
// fixed seed, some of which close. Serves an index page at / and each lot at /lot/<number>, on
// the loopback interface.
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

    // Port 0 picks a free port.
    bool listen(quint16 port);
    quint16 port() const { return m_port; }
    QByteArray baseUrl() const;
    const QList<Lot>& lots() const { return m_lots; }
    LotState stateOf(const Lot& lot) const;
    QByteArray lotPage(const Lot& lot) const;
    QByteArray indexPage() const;
    static QString dollars(qint64 cents);

private:
    void generateLots(quint32 seed, int lotCount);
    QHttpServerResponse lotResponse(const QString& number) const;
    // The answer, after the delay the house was given.
    QFuture<QHttpServerResponse> answer(std::function<QHttpServerResponse()> respond);

    std::function<QDateTime()> m_now;
    QDateTime m_opened;
    QList<Lot> m_lots;
    QThreadPool m_answering;
    QHttpServer m_server;
    quint16 m_port = 0;
    int m_delayMs = 0;
};
