#include "HttpPageFetcher.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRegularExpression>
#include <QStringDecoder>

namespace {

const char* const kOversize = "gavelry-oversize";

QByteArray charsetOfContentType(const QByteArray& contentType) {
    static const QRegularExpression charset(
        QStringLiteral(R"(charset\s*=\s*["']?([A-Za-z0-9._:-]+))"),
        QRegularExpression::CaseInsensitiveOption);
    return charset.match(QString::fromLatin1(contentType)).captured(1).toLatin1();
}

QByteArray charsetOfMeta(const QByteArray& body) {
    static const QRegularExpression meta(
        QStringLiteral(R"(<meta[^>]+charset\s*=\s*["']?([A-Za-z0-9._:-]+))"),
        QRegularExpression::CaseInsensitiveOption);
    return meta.match(QString::fromLatin1(body.left(4096))).captured(1).toLatin1();
}

} // namespace

HttpPageFetcher::HttpPageFetcher() : HttpPageFetcher(Limits{}) {}

HttpPageFetcher::HttpPageFetcher(Limits limits, QObject* parent)
    : QObject(parent), m_limits(limits), m_network(new QNetworkAccessManager(this)) {
    m_network->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

HttpPageFetcher::~HttpPageFetcher() = default;

bool HttpPageFetcher::isFetchable(const QUrl& url) {
    return url.isValid() && !url.host().isEmpty() &&
           (url.scheme() == QStringLiteral("http") || url.scheme() == QStringLiteral("https"));
}

QByteArray HttpPageFetcher::userAgent() {
    return "Gavelry/" + QCoreApplication::applicationVersion().toLatin1() +
           " (desktop auction watcher; Qt)";
}

QByteArray HttpPageFetcher::acceptLanguage() {
    QStringList tags = QLocale::system().uiLanguages();
    tags.removeAll(QStringLiteral("C"));
    if (tags.isEmpty())
        tags << QStringLiteral("en-US");
    QByteArray header;
    double quality = 1.0;
    for (const QString& tag : tags.mid(0, 5)) {
        if (!header.isEmpty())
            header += ", ";
        header += tag.toLatin1();
        if (quality < 1.0)
            header += ";q=" + QByteArray::number(quality, 'f', 1);
        quality -= 0.1;
    }
    return header;
}

QString HttpPageFetcher::decodeBody(const QByteArray& body, const QByteArray& contentType) {
    QByteArray charset = charsetOfContentType(contentType);
    if (charset.isEmpty())
        charset = charsetOfMeta(body);
    QStringDecoder decoder(charset.isEmpty() ? QByteArray("UTF-8") : charset);
    if (!decoder.isValid())
        decoder = QStringDecoder(QStringDecoder::Utf8);
    return decoder.decode(body);
}

QNetworkRequest HttpPageFetcher::requestFor(const QUrl& url) const {
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, userAgent());
    request.setRawHeader("Accept-Language", acceptLanguage());
    request.setRawHeader("Accept", "text/html,application/xhtml+xml;q=0.9,*/*;q=0.8");
    request.setMaximumRedirectsAllowed(10);
    request.setTransferTimeout(static_cast<int>(m_limits.stallTimeout.count()));
    return request;
}

QNetworkReply* HttpPageFetcher::start(const QUrl& url) {
    QNetworkReply* reply = m_network->get(requestFor(url));
    const qint64 limit = m_limits.maxBodyBytes;
    const auto abortIfTooLarge = [reply, limit](qint64 received) {
        const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        if (received > limit || announced > limit) {
            reply->setProperty(kOversize, true);
            reply->abort();
        }
    };
    connect(reply, &QNetworkReply::metaDataChanged, reply,
            [abortIfTooLarge] { abortIfTooLarge(0); });
    connect(reply, &QNetworkReply::downloadProgress, reply,
            [abortIfTooLarge](qint64 received, qint64) { abortIfTooLarge(received); });
    return reply;
}

QString HttpPageFetcher::pageOf(QNetworkReply* reply) const {
    if (reply->property(kOversize).toBool())
        return {};
    // A server's error page is still its page; a transport failure has no page at all.
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const bool transportFailure =
        reply->error() != QNetworkReply::NoError &&
        (!status.isValid() || reply->error() == QNetworkReply::OperationCanceledError ||
         reply->error() == QNetworkReply::TimeoutError ||
         reply->error() == QNetworkReply::InsecureRedirectError ||
         reply->error() == QNetworkReply::TooManyRedirectsError);
    if (transportFailure)
        return {};
    return decodeBody(reply->readAll(),
                      reply->header(QNetworkRequest::ContentTypeHeader).toByteArray());
}

QString HttpPageFetcher::FetchPage(const QString& address) {
    const QUrl url(address, QUrl::StrictMode);
    if (!isFetchable(url))
        return {};
    QPointer<QNetworkReply> reply = start(url);
    QEventLoop loop;
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    const QString page = pageOf(reply);
    reply->deleteLater();
    return page;
}
