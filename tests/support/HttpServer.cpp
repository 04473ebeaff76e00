/*
 * Loopback test server. Accepted sockets feed readRequest, which parses one request head and picks
 * a handler through respond. It then schedules send on a timer, so a reply can be delayed,
 * trickled one byte at a time, or never sent. A "busy" property on each socket keeps one request
 * in flight per connection; after a reply is written, bytes already waiting are parsed as the next
 * request. Counts of requests, responses and requests per path stay on the server for tests to
 * read.
 */
#include "HttpServer.h"

#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace {

// Cap on a request head: a client that sends this much without a blank line is disconnected
// instead of being buffered further.
constexpr qsizetype kMaxRequestHead = 64 * 1024;

// Reason phrase for the status line; statuses not listed get the generic word "Status".
QByteArray reason(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 400:
        return "Bad Request";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

} // namespace

HttpServer::HttpServer(QObject* parent) : QObject(parent), m_server(new QTcpServer(this)) {
    connect(m_server, &QTcpServer::newConnection, this, &HttpServer::accept);
}

HttpServer::~HttpServer() = default;

bool HttpServer::listen(quint16 port, const QHostAddress& address) {
    return m_server->listen(address, port);
}

quint16 HttpServer::port() const {
    return m_server->serverPort();
}

QByteArray HttpServer::baseUrl() const {
    return "http://127.0.0.1:" + QByteArray::number(port());
}

void HttpServer::route(const QByteArray& path, Handler handler) {
    m_routes.insert(path, std::move(handler));
}

void HttpServer::accept() {
    // Loops until nextPendingConnection returns null, so no queued connection is left unhandled.
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readRequest(socket); });
        // The socket deletes itself after the peer disconnects; the server keeps no list of
        // sockets.
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

// Serves one request at a time per connection; the connection stays open for the next one
// unless the client asks to close it.
void HttpServer::readRequest(QTcpSocket* socket) {
    // While a reply is pending, new data stays in the socket buffer; the send callback parses it
    // after replying.
    if (socket->property("busy").toBool())
        return;
    // peek leaves the bytes in place, so an incomplete head is read again in full on the next
    // readyRead.
    const QByteArray head = socket->peek(kMaxRequestHead);
    const qsizetype end = head.indexOf("\r\n\r\n");
    if (end < 0) {
        if (head.size() >= kMaxRequestHead)
            socket->disconnectFromHost();
        return;
    }
    // Consumes the head and its CRLFCRLF (end + 4 bytes), leaving any later bytes for the next
    // request.
    socket->read(end + 4);

    // Lines split on LF keep their trailing CR, which trimmed() removes from the request line and
    // from header names and values.
    const QList<QByteArray> lines = head.left(end).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    Request request;
    request.method = requestLine.value(0);
    request.target = requestLine.value(1);
    // For a target of /lot/7?x=1 the path is /lot/7; a target without '?' is its own path.
    const qsizetype query = request.target.indexOf('?');
    request.path = query < 0 ? request.target : request.target.left(query);
    for (const QByteArray& line : lines.mid(1)) {
        const qsizetype colon = line.indexOf(':');
        // colon > 0 skips lines with no name before the colon. Names are lowercased, so the
        // "connection" lookup matches any case the client sent.
        if (colon > 0)
            request.headers.insert(line.left(colon).trimmed().toLower(),
                                   line.mid(colon + 1).trimmed());
    }
    // Counted before the handler runs, so a stalled request still counts as received; responses
    // are counted only in send.
    ++m_requests;
    ++m_requestsByPath[request.path];
    const Response response = respond(request);
    Q_EMIT requestServed(request.path);
    // Set busy even when stalling, so a stalled connection never serves another request.
    socket->setProperty("busy", true);
    if (response.stall)
        return;
    const bool close = request.headers.value("connection").toLower() == "close";
    // The QPointer becomes null if the socket is deleted, for example after a disconnect during
    // the delay.
    QPointer<QTcpSocket> target(socket);
    // Even with delayMs 0 the reply goes out on a later event-loop pass, not inside readRequest.
    QTimer::singleShot(response.delayMs, socket, [this, target, response, close] {
        if (!target)
            return;
        send(target, response, close);
        target->setProperty("busy", false);
        // Serves pipelined data now, because the readyRead that brought it was ignored while the
        // socket was busy.
        if (!close && target->bytesAvailable() > 0)
            readRequest(target);
    });
}

HttpServer::Response HttpServer::respond(const Request& request) const {
    // An exact path match wins even over a prefix route.
    if (const auto exact = m_routes.constFind(request.path); exact != m_routes.constEnd())
        return (*exact)(request);
    const Handler* best = nullptr;
    qsizetype bestLength = -1;
    // Only keys ending in '/' act as prefixes. Of those that match, the longest wins, so for
    // /lot/7 a route /lot/ beats /.
    for (auto it = m_routes.constBegin(); it != m_routes.constEnd(); ++it) {
        if (it.key().endsWith('/') && request.path.startsWith(it.key()) &&
            it.key().size() > bestLength) {
            best = &it.value();
            bestLength = it.key().size();
        }
    }
    if (best)
        return (*best)(request);
    Response notFound;
    notFound.status = 404;
    notFound.body = "<html><body><h1>Not found</h1></body></html>";
    return notFound;
}

void HttpServer::send(QTcpSocket* socket, const Response& response, bool close) {
    // Content-Length always gives the full body size, also when the body is trickled.
    QByteArray head =
        "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reason(response.status) + "\r\n";
    head += "Content-Type: " + response.contentType + "\r\n";
    head += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    if (close)
        head += "Connection: close\r\n";
    // Extra headers follow the fixed ones in the order given and do not replace them.
    for (const auto& [name, value] : response.headers)
        head += name + ": " + value + "\r\n";
    ++m_responses;
    socket->write(head + "\r\n");
    if (response.trickleMs > 0) {
        // A trickled body is written later by the timer, so this call returns here.
        trickle(socket, response.body, response.trickleMs);
        return;
    }
    socket->write(response.body);
    if (close)
        socket->disconnectFromHost();
}

void HttpServer::trickle(QTcpSocket* socket, const QByteArray& body, int intervalMs) {
    // The timer is parented to the socket, so it is destroyed with the socket. The shared counter
    // keeps its count across calls of the copied lambda.
    auto* timer = new QTimer(socket);
    auto sent = std::make_shared<qsizetype>(0);
    QObject::connect(timer, &QTimer::timeout, socket, [socket, timer, body, sent] {
        // When every byte is out the timer stops, but it lives until the socket is destroyed.
        if (*sent >= body.size()) {
            timer->stop();
            return;
        }
        // One byte per tick: a 10-byte body at 50 ms takes about 500 ms.
        socket->write(body.mid((*sent)++, 1));
    });
    timer->start(intervalMs);
}
