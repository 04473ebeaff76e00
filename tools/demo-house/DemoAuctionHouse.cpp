/*
 * Runs a simulated auction site on the loopback interface. The constructor draws the lots from a
 * seeded generator and registers two routes. Each request goes to answer, which sleeps for the set
 * delay on the house's own thread pool and then builds the page. Lot state is never stored:
 * stateOf recomputes the closing time, high bid and bidder from how long the house has been open,
 * read through the injected clock. A fixed seed and clock therefore give the same pages, and
 * listen must succeed before baseUrl, and so the index page's links, holds the real port.
 */
#include "DemoAuctionHouse.h"

#include <QHttpServerResponse>
#include <QLocale>
#include <QRandomGenerator>
#include <QThread>
#include <QtConcurrent>

namespace {

// Titles cycle by lot index, and several contain quotes, ampersands or angle brackets, so the
// pages pass every title through escaped.
const char* const kTitles[] = {
    "Brass \"ship's\" lantern",       "Oak writing desk & chair",
    "Victorian pocket watch, silver", "南部鉄器 鉄瓶 (cast-iron kettle)",
    "Ελληνικό κεραμικό αγγείο",       "Set of 6 <Art Deco> tumblers",
    "Mid-century teak sideboard",     "Signed first edition \"Moby-Dick\" & slipcase",
    "Пасхальное яйцо, эмаль",         "Rangefinder camera body, 1950s",
    "Persian rug 2.1 × 3.0 m",        "Café au lait bowl — Limoges",
};

const char* const kBidders[] = {"harbormaster", "rolltop",     "tinkerbell", "quayside",
                                "oldsalt",      "brassmonkey", "lanternfan", "deckhand"};

const QByteArray kHtml = "text/html; charset=utf-8";
// Caps the answering pool, so at most this many delayed answers sleep at once and later requests
// queue behind them.
constexpr int kMaxWaitingAnswers = 64;

// Keeps the first and last character, so "rolltop" becomes "r***p".
QString masked(const QString& name) {
    return name.left(1) + QStringLiteral("***") + name.right(1);
}

QByteArray escaped(const QString& text) {
    return text.toHtmlEscaped().toUtf8();
}

} // namespace

DemoAuctionHouse::DemoAuctionHouse(std::function<QDateTime()> now, quint32 seed, int lotCount,
                                   QObject* parent)
    : QObject(parent), m_now(std::move(now)), m_opened(m_now()) {
    m_answering.setMaxThreadCount(kMaxWaitingAnswers);
    generateLots(seed, lotCount);
    // Each route returns the future from answer, so the server replies when the pooled task
    // finishes instead of building the page itself.
    m_server.route(QStringLiteral("/"), [this] {
        return answer([this] { return QHttpServerResponse(kHtml, indexPage()); });
    });
    m_server.route(QStringLiteral("/lot/<arg>"), [this](const QString& number) {
        return answer([this, number] { return lotResponse(number); });
    });
}

QHttpServerResponse DemoAuctionHouse::lotResponse(const QString& number) const {
    bool ok = false;
    // A non-numeric segment leaves ok false, so no lot matches and the 404 page goes out; the
    // lookup is a linear scan over all lots.
    const int wanted = number.toInt(&ok);
    for (const Lot& lot : m_lots)
        if (ok && lot.number == wanted)
            return QHttpServerResponse(kHtml, lotPage(lot));
    return QHttpServerResponse(kHtml, "<html><body><h1>No such lot</h1></body></html>",
                               QHttpServerResponse::StatusCode::NotFound);
}

// The page is made when the answer goes out, so a slow answer shows the bids of that moment.
// Answers wait on threads of the house's own, so that slow answers overlap as a site's do.
QFuture<QHttpServerResponse>
DemoAuctionHouse::answer(std::function<QHttpServerResponse()> respond) {
    // The delay is copied when the request arrives, so a later setDelayMs affects only later
    // requests.
    return QtConcurrent::run(&m_answering, [delayMs = m_delayMs, respond = std::move(respond)] {
        if (delayMs > 0)
            QThread::msleep(delayMs);
        return respond();
    });
}

bool DemoAuctionHouse::listen(quint16 port) {
    // The server's listen returns the bound port, or 0 on failure, so asking for port 0 gets a
    // free port and m_port records which one.
    m_port = m_server.listen(QHostAddress::LocalHost, port);
    return m_port != 0;
}

QByteArray DemoAuctionHouse::baseUrl() const {
    return "http://127.0.0.1:" + QByteArray::number(m_port);
}

void DemoAuctionHouse::generateLots(quint32 seed, int lotCount) {
    QRandomGenerator random(seed);
    const int titles = int(std::size(kTitles));
    for (int index = 0; index < lotCount; ++index) {
        Lot lot;
        // Numbers step by 7 from 1001: 1001, 1008, 1015, and so on.
        lot.number = 1001 + index * 7;
        lot.title = QString::fromUtf8(kTitles[index % titles]);
        // From the second pass through the titles on, a suffix keeps titles distinct: with 12
        // titles, index 12 becomes the first title plus " (lot 2)".
        if (index >= titles)
            lot.title += QStringLiteral(" (lot %1)").arg(index / titles + 1);
        // Two lots closed before the house opened; the others close within two hours, the
        // first two within a quarter of an hour, so a newcomer sees an auction's last minutes
        // (refreshes every 30 seconds, the notice five minutes before).
        const int later = 600 + random.bounded(7200);
        lot.closesAfterSeconds = index == 0       ? 480
                                 : index == 1     ? 780
                                 : index % 5 == 2 ? -3600
                                                  : later;
        lot.startCents = 500 + random.bounded(20000);
        lot.stepCents = 50 + random.bounded(500);
        lot.secondsPerBid = 20 + random.bounded(160);
        // Names are drawn with repetition, so a lot can list the same bidder more than once.
        for (int n = 0; n < 3; ++n)
            lot.bidders << QString::fromLatin1(kBidders[random.bounded(int(std::size(kBidders)))]);
        m_lots.append(lot);
    }
}

DemoAuctionHouse::LotState DemoAuctionHouse::stateOf(const Lot& lot) const {
    LotState state;
    state.closesAt = m_opened.addSecs(lot.closesAfterSeconds);
    const qint64 elapsed = m_opened.secsTo(m_now());
    state.closed = elapsed >= lot.closesAfterSeconds;
    // Bidding began an hour before the house opened, so every lot has some bids.
    const qint64 biddingFor = qMin(elapsed, lot.closesAfterSeconds) + 3600;
    // Example: secondsPerBid 60, open 120 s gives 3720 / 60 = 62 bids, a high bid of start plus 61
    // steps, and bidder index 62 % 3 = 2. A lot closed at -3600 gives biddingFor 0, and qMax keeps
    // one bid at the start price.
    const qint64 bids = qMax<qint64>(1, biddingFor / lot.secondsPerBid);
    state.highCents = lot.startCents + (bids - 1) * lot.stepCents;
    state.bidder = masked(lot.bidders.at(bids % lot.bidders.size()));
    return state;
}

// 123456 cents gives "$1,234.56"; the cents are zero-padded to two digits, so 5 cents gives
// "$0.05".
QString DemoAuctionHouse::dollars(qint64 cents) {
    return QStringLiteral("$%1.%2")
        .arg(QLocale(QLocale::English).toString(cents / 100))
        .arg(cents % 100, 2, 10, QLatin1Char('0'));
}

QByteArray DemoAuctionHouse::lotPage(const Lot& lot) const {
    const LotState state = stateOf(lot);
    // The readable text uses English month names, while the datetime attribute below carries the
    // same moment as ISO UTC.
    const QString closes =
        QLocale(QLocale::English).toString(state.closesAt, QStringLiteral("MMM d, yyyy hh:mm"));
    QByteArray page = "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">\n<title>" +
                      escaped(lot.title) + " - Gavelry demo auction house</title></head>\n<body>\n";
    page += "<p><a href=\"/\">All lots</a></p>\n";
    page += "<h1 class=\"lot-title\">" + escaped(lot.title) + "</h1>\n";
    page += "<p>Lot " + QByteArray::number(lot.number) + " &middot; <span class=\"state\">" +
            (state.closed ? "Closed" : "Open") + "</span></p>\n";
    page += "<p>Closes: <time class=\"closes\" datetime=\"" +
            state.closesAt.toUTC().toString(Qt::ISODate).toUtf8() + "\">" + escaped(closes) +
            "</time></p>\n";
    page += "<p>High bid: <span class=\"bid\">" + escaped(dollars(state.highCents)) +
            "</span> by <span class=\"bidder\">" + escaped(state.bidder) + "</span></p>\n";
    page += "</body></html>\n";
    return page;
}

QByteArray DemoAuctionHouse::indexPage() const {
    QByteArray page = "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">\n"
                      "<title>Gavelry demo auction house</title></head>\n<body>\n"
                      "<h1>Gavelry demo auction house</h1>\n<p>Copy a lot's address into "
                      "Gavelry's Add dialog to watch it.</p>\n<ul>\n";
    for (const Lot& lot : m_lots) {
        // Addresses are absolute and built from the listening port, so a link can be copied out as
        // it is.
        const QByteArray address = baseUrl() + "/lot/" + QByteArray::number(lot.number);
        // Each lot's state reads the clock afresh, so lots on one index page are computed at very
        // slightly different moments.
        const LotState state = stateOf(lot);
        page += "<li><a href=\"" + address + "\">" + address + "</a> " + escaped(lot.title) + " (" +
                escaped(dollars(state.highCents)) + (state.closed ? ", closed" : "") + ")</li>\n";
    }
    page += "</ul>\n</body></html>\n";
    return page;
}
