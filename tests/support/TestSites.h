#pragma once

#include "JsonSiteEngine.h"

#include <QByteArray>
#include <QTcpServer>
#include <memory>

// A site file for the demo auction house served by a test on the given port.
inline QByteArray demoSiteJson(quint16 port, const QByteArray& source = "demo") {
    QByteArray json = R"({
  "source": "SOURCE",
  "name": "Demo house under test",
  "address": "^http://127\\.0\\.0\\.1:PORT/lot/(?<item>[0-9]+)(?:[/?#].*)?$",
  "itemUrl": "http://127.0.0.1:PORT/lot/{item}",
  "fields": {
    "DESCRIPTION": { "pattern": "<h1 class=\"lot-title\">(.*?)</h1>" },
    "CURRENT":     { "pattern": "<span class=\"state\">(.*?)</span>", "map": { "Closed": "No", "*": "Yes" } },
    "DATE":        { "pattern": "<time class=\"closes\"[^>]*>(.*?)</time>" },
    "HIGHBID":     { "pattern": "<span class=\"bid\">(.*?)</span>", "money": true },
    "HIGHBIDDER":  { "pattern": "<span class=\"bidder\">(.*?)</span>" },
    "ENDS":        { "pattern": "<time class=\"closes\" datetime=\"([^\"]+)\"" }
  }
})";
    return json.replace("PORT", QByteArray::number(port)).replace("SOURCE", source);
}

// An engine with no built-in sites, only these site files.
inline std::unique_ptr<JsonSiteEngine> engineWith(const QList<QByteArray>& sites) {
    auto engine = std::make_unique<JsonSiteEngine>(false, QStringList());
    for (const QByteArray& site : sites)
        if (!site.isEmpty())
            engine->addSite(site, QStringLiteral("test"));
    return engine;
}

// A loopback port nothing listens on: every connection to it is refused.
inline quint16 refusingPort() {
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

// A lot page in the demo house's markup.
// ends: the closing moment in ISO 8601, when the page gives one.
inline QByteArray lotPage(const QByteArray& title, const QByteArray& state, const QByteArray& bid,
                          const QByteArray& bidder, const QByteArray& closes = "Dec 24, 2026 18:00",
                          const QByteArray& ends = {}) {
    const QByteArray time = ends.isEmpty()
                                ? QByteArray("<time class=\"closes\">")
                                : QByteArray("<time class=\"closes\" datetime=\"" + ends + "\">");
    return "<html><body><h1 class=\"lot-title\">" + title + "</h1><span class=\"state\">" + state +
           "</span>" + time + closes + "</time><span class=\"bid\">" + bid +
           "</span> by <span class=\"bidder\">" + bidder + "</span></body></html>";
}
