#pragma once

#include "PageFetcher.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <chrono>
#include <functional>
#include <optional>

class QNetworkAccessManager;
class QNetworkRequest;
class QUrl;

// Fetches pages over http and https with Qt Network, waiting in a local event loop so events
// keep being delivered. Gives up after a period without progress, refuses bodies above a size
// limit and redirects from https to http, and decodes the body by its declared charset.
//
// During an update pass it fetches ahead: the pass's pages are requested in pass order, a few
// at a time per host, and FetchPage hands out a page that has arrived (or waits for its own).
// A page older than the freshness limit when asked for is fetched again. When a host fails to
// answer, its other pages of the pass fail at once.
class HttpPageFetcher : public QObject, public PageFetcher {
    Q_OBJECT
public:
    struct Limits {
        std::chrono::milliseconds stallTimeout{60000};
        qint64 maxBodyBytes = 16 * 1024 * 1024;
        // From the request to the whole page, however steadily the bytes come.
        std::chrono::milliseconds deadline{60000};
    };

    HttpPageFetcher();
    explicit HttpPageFetcher(Limits limits, QObject* parent = nullptr);
    ~HttpPageFetcher() override;

    QString FetchPage(const QString& address) override;
    Outcome lastOutcome() const override { return m_lastOutcome; }
    void beginPass(const QStringList& addresses) override;
    void endPass() override;
    void cancel() override;

    static constexpr int kPerHost = 6; // Qt's own limit of connections per host
    static constexpr int kAhead = 16;  // pages requested or held ahead of the pass
    static constexpr qint64 kFreshMs = 30000;
    // Milliseconds from any fixed start; tests replace it to age pages.
    void setMonotonicClock(std::function<qint64()> clock) { m_clock = std::move(clock); }
    // Pages of the pass that have arrived and wait to be asked for.
    qsizetype arrivedAhead() const;

    // The text of a page body, decoded by the Content-Type charset, else a <meta> charset,
    // else UTF-8.
    static QString decodeBody(const QByteArray& body, const QByteArray& contentType);
    static bool isFetchable(const QUrl& url);
    static QByteArray acceptLanguage();
    static QByteArray userAgent();

Q_SIGNALS:
    // A page fetched ahead arrived or failed, or the pass ended.
    void aheadSettled();

protected:
    QNetworkRequest requestFor(const QUrl& url) const;
    QNetworkReply* start(const QUrl& url);
    // The page text of a finished reply, empty for a transport failure or an oversize body.
    QString pageOf(QNetworkReply* reply, Outcome& outcome) const;
    QNetworkAccessManager* network() const { return m_network; }

private:
    struct Ahead {
        enum class State { Queued, Running, Done, Used };
        QString address;
        QString host;
        State state = State::Queued;
        QPointer<QNetworkReply> reply;
        QString page;
        Outcome outcome;
        qint64 arrivedMs = 0;
    };

    QString fetchNow(const QUrl& url);
    std::optional<QString> takeAhead(qsizetype index);
    void startAhead(qsizetype index);
    void finishedAhead(qsizetype index, QNetworkReply* reply);
    void failHost(const QString& host);
    void pump();
    static bool hostFailedToAnswer(QNetworkReply* reply);

    Limits m_limits;
    QNetworkAccessManager* m_network;
    QList<Ahead> m_ahead;
    QHash<QString, qsizetype> m_aheadIndex;
    QSet<QString> m_failedHosts;
    QElapsedTimer m_started;
    std::function<qint64()> m_clock;
    Outcome m_lastOutcome;
    bool m_cancelled = false;
};
