#pragma once

#include "PageFetcher.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <chrono>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;
class QUrl;

// Fetches pages over http and https with Qt Network, waiting in a local event loop so events
// keep being delivered. Gives up after a period without progress, refuses bodies above a size
// limit and redirects from https to http, and decodes the body by its declared charset.
class HttpPageFetcher : public QObject, public PageFetcher {
    Q_OBJECT
public:
    struct Limits {
        std::chrono::milliseconds stallTimeout{60000};
        qint64 maxBodyBytes = 16 * 1024 * 1024;
    };

    HttpPageFetcher();
    explicit HttpPageFetcher(Limits limits, QObject* parent = nullptr);
    ~HttpPageFetcher() override;

    QString FetchPage(const QString& address) override;

    // The text of a page body, decoded by the Content-Type charset, else a <meta> charset,
    // else UTF-8.
    static QString decodeBody(const QByteArray& body, const QByteArray& contentType);
    static bool isFetchable(const QUrl& url);
    static QByteArray acceptLanguage();
    static QByteArray userAgent();

protected:
    QNetworkRequest requestFor(const QUrl& url) const;
    QNetworkReply* start(const QUrl& url);
    // The page text of a finished reply, empty for a transport failure or an oversize body.
    QString pageOf(QNetworkReply* reply) const;
    QNetworkAccessManager* network() const { return m_network; }

private:
    Limits m_limits;
    QNetworkAccessManager* m_network;
};
