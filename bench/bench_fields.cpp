// Reads the five fields of an item from a 1 MB page, the fields standing at its end, and prints
// the time for all five.
#include "JsonSiteEngine.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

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
    const QStringList fields = {QStringLiteral("DESCRIPTION"), QStringLiteral("CURRENT"),
                                QStringLiteral("DATE"), QStringLiteral("HIGHBID"),
                                QStringLiteral("HIGHBIDDER")};
    std::vector<double> runs;
    QString last;
    for (int run = 0; run < 50; ++run) {
        // A fresh copy each run, as every fetched page is new to the engine.
        const QString fresh(page.constData(), page.size());
        QElapsedTimer timer;
        timer.start();
        for (const QString& field : fields)
            last = engine.GetPageField(fresh, QStringLiteral("demo"), field);
        runs.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(runs.begin(), runs.end());
    std::printf("five fields from a %.2f MB page: median %.2f ms, best %.2f ms, worst %.2f ms "
                "(last field: %s)\n",
                page.size() / 1e6, runs[runs.size() / 2], runs.front(), runs.back(),
                qPrintable(last));
    return 0;
}
