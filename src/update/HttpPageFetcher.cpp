/*
 * Fetches web pages for a pass over many addresses, blocking its caller in a nested event loop
 * while Qt events keep being handled. beginPass lists each distinct fetchable address as a queued
 * Ahead entry, and pump starts some early, within kAhead entries started but not yet taken and
 * kPerHost running per host. FetchPage takes an entry's page if it arrived within kFreshMs, and
 * otherwise fetches at once through fetchNow. Every request comes from start, which aborts it past
 * maxBodyBytes or the deadline; pageOf turns a finished reply into text and an Outcome. A host
 * that does not answer fails its other entries of the pass.
 */
#include "HttpPageFetcher.h"

#include "WebAddress.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTimer>
#include <algorithm>

namespace {

// Property names set on a reply before aborting it. abort alone reports every cause as
// OperationCanceledError, so pageOf and hostFailedToAnswer read these to tell size, stop and
// deadline apart.
const char* const kOversize = "gavelry-oversize";
const char* const kAborted = "gavelry-aborted";
const char* const kPastDeadline = "gavelry-past-deadline";

QByteArray charsetOfContentType(const QByteArray& contentType) {
    static const QRegularExpression charset(
        QStringLiteral(R"(charset\s*=\s*["']?([A-Za-z0-9._:-]+))"),
        QRegularExpression::CaseInsensitiveOption);
    // Takes the header's charset parameter: "text/html; charset=ISO-8859-1" gives ISO-8859-1, and
    // a header without one gives an empty array.
    return charset.match(QString::fromLatin1(contentType)).captured(1).toLatin1();
}

QByteArray charsetOfMeta(const QByteArray& body) {
    static const QRegularExpression meta(
        QStringLiteral(R"(<meta[^>]+charset\s*=\s*["']?([A-Za-z0-9._:-]+))"),
        QRegularExpression::CaseInsensitiveOption);
    // Only the first 4096 bytes are searched, read as Latin-1 so that each byte maps to one
    // character and the ASCII tag text matches whatever the real encoding is.
    return meta.match(QString::fromLatin1(body.left(4096))).captured(1).toLatin1();
}

} // namespace

HttpPageFetcher::HttpPageFetcher() : HttpPageFetcher(Limits{}) {}

HttpPageFetcher::HttpPageFetcher(Limits limits, QObject* parent)
    : QObject(parent), m_limits(limits), m_network(new QNetworkAccessManager(this)) {
    m_network->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    m_started.start();
    // m_clock gives milliseconds since construction; it dates each entry's arrival for the
    // freshness check in takeAhead.
    m_clock = [this] { return m_started.elapsed(); };
}

HttpPageFetcher::~HttpPageFetcher() = default;

bool HttpPageFetcher::isFetchable(const QUrl& url) {
    return WebAddress::isHttp(url);
}

QByteArray HttpPageFetcher::userAgent() {
    return "Gavelry/" + QCoreApplication::applicationVersion().toLatin1() +
           " (desktop auction watcher; Qt)";
}

QByteArray HttpPageFetcher::acceptLanguage() {
    // Takes up to five system UI languages, drops "C", falls back to en-US and lowers the weight
    // by 0.1 each: [de-DE, de, en] gives "de-DE, de;q=0.9, en;q=0.8".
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
    // A charset in the header wins over the page's own. With neither, or with a name
    // QStringDecoder does not know, the body is read as UTF-8.
    QStringDecoder decoder(charset.isEmpty() ? QByteArray("UTF-8") : charset);
    if (!decoder.isValid())
        decoder = QStringDecoder(QStringDecoder::Utf8);
    return decoder.decode(body);
}

QNetworkRequest HttpPageFetcher::requestFor(const QUrl& url) const {
    QNetworkRequest request(url);
    static const QByteArray agent = userAgent();
    static const QByteArray languages = acceptLanguage();
    request.setHeader(QNetworkRequest::UserAgentHeader, agent);
    request.setRawHeader("Accept-Language", languages);
    request.setRawHeader("Accept", "text/html,application/xhtml+xml;q=0.9,*/*;q=0.8");
    request.setMaximumRedirectsAllowed(10);
    // The transfer time-out aborts a request that goes stallTimeout milliseconds without data; the
    // deadline timer in start bounds the whole fetch.
    request.setTransferTimeout(static_cast<int>(m_limits.stallTimeout.count()));
    return request;
}

QNetworkReply* HttpPageFetcher::start(const QUrl& url) {
    QNetworkReply* reply = m_network->get(requestFor(url));
    const qint64 limit = m_limits.maxBodyBytes;
    // Checks both the bytes received and the announced Content-Length, which reads as 0 when
    // absent, so an oversized page can be stopped as soon as its headers arrive.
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
    // A server that trickles a byte now and then never trips the time-out without progress.
    auto* deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, reply, [reply] {
        reply->setProperty(kPastDeadline, true);
        reply->abort();
    });
    deadline->start(m_limits.deadline);
    return reply;
}

QString HttpPageFetcher::pageOf(QNetworkReply* reply, Outcome& outcome) const {
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    outcome = {status.toInt(), QString()};
    if (reply->property(kOversize).toBool()) {
        outcome.failure = QStringLiteral("the page is larger than %1 MiB")
                              .arg(m_limits.maxBodyBytes / (1024 * 1024));
        return {};
    }
    if (reply->property(kPastDeadline).toBool()) {
        outcome.failure = QStringLiteral("the page did not arrive whole within %1 s")
                              .arg(m_limits.deadline.count() / 1000.0);
        return {};
    }
    if (reply->property(kAborted).toBool()) {
        outcome.failure = QStringLiteral("the request was stopped");
        return {};
    }
    // A server's error page is still its page; a transport failure has no page at all.
    const bool transportFailure =
        reply->error() != QNetworkReply::NoError &&
        (!status.isValid() || reply->error() == QNetworkReply::OperationCanceledError ||
         reply->error() == QNetworkReply::TimeoutError ||
         reply->error() == QNetworkReply::InsecureRedirectError ||
         reply->error() == QNetworkReply::TooManyRedirectsError);
    if (transportFailure) {
        outcome.failure = reply->errorString();
        return {};
    }
    // An error status is recorded but the body is still decoded and returned, e.g. "HTTP 404 Not
    // Found"; the text is trimmed when there is no reason phrase.
    if (outcome.httpStatus >= 400)
        outcome.failure =
            QStringLiteral("HTTP %1 %2")
                .arg(outcome.httpStatus)
                .arg(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString())
                .trimmed();
    return decodeBody(reply->readAll(),
                      reply->header(QNetworkRequest::ContentTypeHeader).toByteArray());
}

QString HttpPageFetcher::FetchPage(const QString& address) {
    const auto index = m_aheadIndex.constFind(address);
    // An entry already Used, or whose prefetched page is stale or gone with its pass, falls
    // through to a direct fetch.
    if (index != m_aheadIndex.constEnd() && m_ahead.at(*index).state != Ahead::State::Used) {
        if (const auto page = takeAhead(*index))
            return *page;
    }
    if (m_cancelled) {
        m_lastOutcome = {0, QStringLiteral("the program is ending")};
        return {};
    }
    const QUrl url(address, QUrl::StrictMode);
    if (!isFetchable(url)) {
        m_lastOutcome = {0, QStringLiteral("not an http or https address")};
        return {};
    }
    return fetchNow(url);
}

QString HttpPageFetcher::fetchNow(const QUrl& url) {
    QPointer<QNetworkReply> reply = start(url);
    QEventLoop loop;
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The loop runs only if the reply has not finished yet, as finished would not come again.
    // While it runs, prefetch replies keep progressing.
    if (!reply->isFinished())
        loop.exec();
    const QString page = pageOf(reply, m_lastOutcome);
    reply->deleteLater();
    return page;
}

// The page fetched ahead for this entry, waiting for it if it is still on its way; nothing
// when it has gone stale and must be fetched again.
std::optional<QString> HttpPageFetcher::takeAhead(qsizetype index) {
    // The address is copied because the nested loop may run endPass, which empties m_ahead and
    // would leave a reference dangling.
    const QString address = m_ahead.at(index).address;
    // A queued entry wanted now is started at once, without regard to the look-ahead or per-host
    // limits.
    if (m_ahead[index].state == Ahead::State::Queued)
        startAhead(index);
    if (m_ahead[index].state == Ahead::State::Running) {
        QEventLoop loop;
        // Quits when the entry stops running or its address no longer maps to this index; endPass
        // emits aheadSettled, so the wait also ends when the pass is torn down.
        connect(this, &HttpPageFetcher::aheadSettled, &loop, [&] {
            if (m_aheadIndex.value(address, -1) != index ||
                m_ahead.at(index).state != Ahead::State::Running)
                loop.quit();
        });
        loop.exec();
    }
    // The pass may have ended while waiting (the entries are gone then).
    if (m_aheadIndex.value(address, -1) != index)
        return std::nullopt;
    Ahead& done = m_ahead[index];
    std::optional<QString> page;
    // A page older than kFreshMs is dropped and fetched again by FetchPage, and m_lastOutcome is
    // taken only together with a fresh page.
    if (m_clock() - done.arrivedMs <= kFreshMs) {
        page = done.page;
        m_lastOutcome = done.outcome;
    }
    // Clearing frees the page's memory. Used entries no longer count toward kAhead, so pump can
    // start the next queued one.
    done.page.clear();
    done.state = Ahead::State::Used;
    pump();
    return page;
}

qsizetype HttpPageFetcher::arrivedAhead() const {
    return std::count_if(m_ahead.cbegin(), m_ahead.cend(),
                         [](const Ahead& entry) { return entry.state == Ahead::State::Done; });
}

void HttpPageFetcher::beginPass(const QStringList& addresses) {
    // Any earlier pass ends first. A duplicate keeps its first position, and an unfetchable
    // address gets no entry, so FetchPage handles it directly.
    endPass();
    for (const QString& address : addresses) {
        if (m_aheadIndex.contains(address))
            continue;
        const QUrl url(address, QUrl::StrictMode);
        if (!isFetchable(url))
            continue;
        m_aheadIndex.insert(address, m_ahead.size());
        Ahead entry;
        entry.address = address;
        entry.host = url.host().toLower();
        m_ahead.append(entry);
    }
    pump();
}

void HttpPageFetcher::cancel() {
    m_cancelled = true;
    // Replies are children of the network manager, so this reaches prefetches and a direct fetch
    // alike. Each is marked as stopped rather than as a host failure, and m_cancelled refuses
    // later direct fetches.
    for (QNetworkReply* reply : m_network->findChildren<QNetworkReply*>()) {
        reply->setProperty(kAborted, true);
        reply->abort();
    }
}

void HttpPageFetcher::endPass() {
    // Unfinished replies are gathered before the entries are cleared, since the entries hold the
    // only list of them.
    QList<QPointer<QNetworkReply>> unfinished;
    for (Ahead& entry : m_ahead)
        if (entry.reply && !entry.reply->isFinished())
            unfinished << entry.reply;
    m_ahead.clear();
    m_aheadIndex.clear();
    m_failedHosts.clear();
    // Wakes any takeAhead waiting on an entry of this pass; its index check then finds the entry
    // gone.
    Q_EMIT aheadSettled();
    for (const QPointer<QNetworkReply>& reply : unfinished) {
        if (reply) {
            reply->disconnect(this);
            reply->deleteLater();
        }
    }
}

// Starts queued pages in pass order, keeping to the per-host limit and the look-ahead.
void HttpPageFetcher::pump() {
    // Counts Running entries per host, and Running plus Done entries toward kAhead; Queued and
    // Used ones count for neither. A queued entry whose host is at its limit is passed over, so a
    // later entry for another host may start first.
    QHash<QString, int> runningPerHost;
    int outstanding = 0;
    for (const Ahead& entry : std::as_const(m_ahead)) {
        if (entry.state == Ahead::State::Running)
            ++runningPerHost[entry.host];
        if (entry.state == Ahead::State::Running || entry.state == Ahead::State::Done)
            ++outstanding;
    }
    for (qsizetype i = 0; i < m_ahead.size() && outstanding < kAhead; ++i) {
        Ahead& entry = m_ahead[i];
        if (entry.state != Ahead::State::Queued || runningPerHost.value(entry.host) >= kPerHost)
            continue;
        startAhead(i);
        ++runningPerHost[entry.host];
        ++outstanding;
    }
}

void HttpPageFetcher::startAhead(qsizetype index) {
    Ahead& entry = m_ahead[index];
    // A host that already failed gets no request: the entry is finished at once with the same
    // failure failHost sets.
    if (m_failedHosts.contains(entry.host)) {
        entry.state = Ahead::State::Done;
        entry.outcome = {0, QStringLiteral("%1 did not answer").arg(entry.host)};
        entry.arrivedMs = m_clock();
        return;
    }
    entry.state = Ahead::State::Running;
    entry.reply = start(QUrl(entry.address, QUrl::StrictMode));
    QNetworkReply* reply = entry.reply;
    // index stays valid for the pass because entries are only appended in beginPass. finishedAhead
    // also checks the reply, to reject a result from an earlier pass.
    connect(reply, &QNetworkReply::finished, this,
            [this, index, reply] { finishedAhead(index, reply); });
}

void HttpPageFetcher::finishedAhead(qsizetype index, QNetworkReply* reply) {
    reply->deleteLater();
    if (index >= m_ahead.size() || m_ahead.at(index).reply != reply ||
        m_ahead.at(index).state != Ahead::State::Running)
        return; // a request of an earlier pass, or one whose host already failed
    Ahead& entry = m_ahead[index];
    entry.state = Ahead::State::Done;
    entry.page = pageOf(reply, entry.outcome);
    entry.arrivedMs = m_clock();
    // The reply's own failure decides whether the host failed. pump then uses the running slot
    // this entry freed, and aheadSettled wakes a waiting takeAhead.
    if (hostFailedToAnswer(reply))
        failHost(entry.host);
    pump();
    Q_EMIT aheadSettled();
}

bool HttpPageFetcher::hostFailedToAnswer(QNetworkReply* reply) {
    // Running past the whole deadline counts as no answer; a stop through cancel or an oversized
    // page is not counted against the host.
    if (reply->property(kPastDeadline).toBool())
        return true;
    if (reply->property(kAborted).toBool() || reply->property(kOversize).toBool())
        return false;
    switch (reply->error()) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError: // the transfer time-out
        return true;
    default:
        return false;
    }
}

// The host did not answer: its other pages of this pass fail now instead of each waiting
// for its own time-out. Requests already under way are left to end by themselves.
void HttpPageFetcher::failHost(const QString& host) {
    m_failedHosts.insert(host);
    for (Ahead& entry : m_ahead) {
        // Queued and Running entries of the host get the failure. Done and Used ones keep what
        // they have, and finishedAhead later ignores the running replies because their state is no
        // longer Running.
        if (entry.host != host ||
            (entry.state != Ahead::State::Queued && entry.state != Ahead::State::Running))
            continue;
        entry.state = Ahead::State::Done;
        entry.page.clear();
        entry.outcome = {0, QStringLiteral("%1 did not answer").arg(host)};
        entry.arrivedMs = m_clock();
    }
    Q_EMIT aheadSettled();
}
