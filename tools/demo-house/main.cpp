// gavelry-demo-house: a simulated auction site on 127.0.0.1 for trying Gavelry without an
// auction account.
#include "DemoAuctionHouse.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("gavelry-demo-house"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Simulated auction site for Gavelry."));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"),
                                        QStringLiteral("Port to listen on."),
                                        QStringLiteral("port"), QStringLiteral("8642"));
    parser.addOption(portOption);
    const QCommandLineOption lotsOption(QStringLiteral("lots"), QStringLiteral("Number of lots."),
                                        QStringLiteral("count"), QStringLiteral("12"));
    parser.addOption(lotsOption);
    const QCommandLineOption delayOption(QStringLiteral("delay-ms"),
                                         QStringLiteral("Answer every page after this delay."),
                                         QStringLiteral("ms"), QStringLiteral("0"));
    parser.addOption(delayOption);
    parser.process(app);

    bool ok = false;
    // toUInt fails on negative or non-numeric text, leaving ok false, and the range check rejects
    // values that would not fit a quint16.
    const uint port = parser.value(portOption).toUInt(&ok);
    if (!ok || port > 65535) {
        std::fprintf(stderr, "gavelry-demo-house: bad port %s\n",
                     qPrintable(parser.value(portOption)));
        // Bad input exits with 2, a failure to bind with 1.
        return 2;
    }
    // Unparsable text converts to 0 and is raised to 1; the count is capped at 100000.
    const int lots = qBound(1, parser.value(lotsOption).toInt(), 100000);
    // The seed is fixed, so every run serves the same lots.
    DemoAuctionHouse house(&QDateTime::currentDateTime, 8642, lots);
    // The delay is held between 0 and ten minutes.
    house.setDelayMs(qBound(0, parser.value(delayOption).toInt(), 600000));
    if (!house.listen(static_cast<quint16>(port))) {
        std::fprintf(stderr, "gavelry-demo-house: cannot listen on 127.0.0.1:%u\n", port);
        return 1;
    }
    std::printf("Gavelry demo auction house at %s/\n", house.baseUrl().constData());
    // Flushed so that a program reading stdout through a pipe gets the address before exec blocks.
    std::fflush(stdout);
    return app.exec();
}
