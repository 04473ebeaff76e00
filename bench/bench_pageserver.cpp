// Serves one saved page at every address on 127.0.0.1, each answer after a delay, for the
// benchmarks that read real pages. Prints its port on the first line.
#include "HttpServer.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: bench_pageserver PAGE DELAY_MS\n");
        return 2;
    }
    QFile file(args.at(1));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "bench_pageserver: cannot read %s\n", qPrintable(args.at(1)));
        return 1;
    }
    const QByteArray page = file.readAll();
    const int delayMs = args.at(2).toInt();
    HttpServer server;
    server.route("/", [&](const HttpServer::Request&) {
        HttpServer::Response response;
        response.body = page;
        response.delayMs = delayMs;
        return response;
    });
    if (!server.listen())
        return 1;
    std::printf("%u\n", server.port());
    std::fflush(stdout);
    return app.exec();
}
