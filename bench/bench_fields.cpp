// Reads the five fields of an item, and prints the time for all five: from a 1 MB page of the
// demo house's markup, the fields standing at its end (patterns only), and from a real eBay
// page as the server sent it (selectors, the page parsed once for all five).
#include "FieldCleaner.h"
#include "JsonSiteEngine.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const QStringList kFields = {QStringLiteral("DESCRIPTION"), QStringLiteral("CURRENT"),
                             QStringLiteral("DATE"), QStringLiteral("HIGHBID"),
                             QStringLiteral("HIGHBIDDER")};

void measure(const JsonSiteEngine& engine, const QString& page, const QString& source,
             const char* what) {
    std::vector<double> runs;
    QString description;
    QString highBid;
    for (int run = 0; run < 50; ++run) {
        // A fresh copy each run, as every fetched page is new to the engine.
        const QString fresh(page.constData(), page.size());
        QElapsedTimer timer;
        timer.start();
        for (const QString& field : kFields) {
            const QString value = engine.GetPageField(fresh, source, field);
            if (field == kFields.first())
                description = value;
            else if (field == QStringLiteral("HIGHBID"))
                highBid = value;
        }
        runs.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(runs.begin(), runs.end());
    std::printf("five fields from %s (%.2f MB): median %.2f ms, best %.2f ms, worst %.2f ms "
                "(%s, %s)\n",
                what, page.size() / 1e6, runs[runs.size() / 2], runs.front(), runs.back(),
                qPrintable(description), qPrintable(highBid));
}

// Entity decoding must stay linear: a page of '&' once took a search to its end for each one.
void measureAmpersands() {
    const QString ampersands(1000 * 1000, u'&');
    QElapsedTimer timer;
    timer.start();
    const QString cleaned = FieldCleaner::clean(ampersands);
    std::printf("cleaning 1 MB of '&': %.2f ms (%lld characters kept)\n",
                timer.nsecsElapsed() / 1e6, static_cast<long long>(cleaned.size()));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const JsonSiteEngine engine(true, {});
    QString page = QStringLiteral("<html><head><title>Lot</title></head><body>\n");
    while (page.size() < 1000 * 1000)
        page += QStringLiteral("<div class=\"row\"><span class=\"label\">Shipping</span> "
                               "<a href=\"/help\">Details &amp; terms</a></div>\n");
    page += QStringLiteral("<h1 class=\"lot-title\">Brass &quot;ship's&quot; lantern</h1>"
                           "<span class=\"state\">Open</span><time class=\"closes\">Dec 24, 2026 "
                           "18:00</time><span class=\"bid\">$1,234.50</span> by "
                           "<span class=\"bidder\">h***r</span></body></html>");
    measure(engine, page, QStringLiteral("demo"), "a demo-house page");
    measureAmpersands();

    QFile ebay(argc > 1
                   ? QString::fromLocal8Bit(argv[1])
                   : QStringLiteral(GAVELRY_SHARED_FIXTURES "/sites/ebay-buynow-raw-full.html"));
    if (!ebay.open(QIODevice::ReadOnly)) {
        std::printf("no raw eBay page at %s: skipped\n", qPrintable(ebay.fileName()));
        return 0;
    }
    measure(engine, QString::fromUtf8(ebay.readAll()), QStringLiteral("ebay"), "a raw eBay page");
    return 0;
}
