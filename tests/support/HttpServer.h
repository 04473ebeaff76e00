#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <functional>

class QTcpServer;
class QTcpSocket;

// A small HTTP/1.1 server on the loopback interface, routed by path, keeping connections open,
// started on port 0 by the tests and the benchmarks. Unlike a server library it answers late,
// trickles or never answers when told to, as the servers the program must survive do.
class HttpServer : public QObject {
    Q_OBJECT
public:
    struct Request {
        QByteArray method;
        QByteArray path;                       // without the query
        QByteArray target;                     // as requested, query included
        QHash<QByteArray, QByteArray> headers; // names in lower case
    };
    struct Response {
        int status = 200;
        QByteArray contentType = "text/html; charset=utf-8";
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers;
        int delayMs = 0;    // answer after this long
        bool stall = false; // never answer (the client must give up)
        int trickleMs = 0;  // send the body one byte at a time, this long apart
    };
    using Handler = std::function<Response(const Request&)>;

    explicit HttpServer(QObject* parent = nullptr);
    ~HttpServer() override;

    // Port 0 picks a free port. False when the port cannot be had.
    bool listen(quint16 port = 0, const QHostAddress& address = QHostAddress::LocalHost);
    quint16 port() const;
    QByteArray baseUrl() const;

    // Exact path first, then the longest prefix route ending in '/'.
    void route(const QByteArray& path, Handler handler);
    int requestCount() const { return m_requests; }
    int responseCount() const { return m_responses; }
    int requestCount(const QByteArray& path) const { return m_requestsByPath.value(path); }

Q_SIGNALS:
    void requestServed(const QByteArray& path);

private:
    void accept();
    void readRequest(QTcpSocket* socket);
    Response respond(const Request& request) const;
    void send(QTcpSocket* socket, const Response& response, bool close);
    static void trickle(QTcpSocket* socket, const QByteArray& body, int intervalMs);

    QTcpServer* m_server;
    QHash<QByteArray, Handler> m_routes;
    int m_requests = 0;
    int m_responses = 0;
    QHash<QByteArray, int> m_requestsByPath;
};
