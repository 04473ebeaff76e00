#pragma once

#include "AuctionDummy.h"

#include <QStringList>

// Stand-ins for the two windows that keep the same contract with the application object as the
// real ones: load it if needed, AddRef, set the flag last; on unload clear the flag first, unload
// the other window when it is hidden, Release last. Every step is written to a shared log.
class FakeMainWindow : public MainWindowApi {
public:
    FakeMainWindow(AuctionDummy& app, QStringList& log) : m_app(app), m_log(log) {}

    void Load() override {
        if (!m_app.m_bLoaded())
            m_app.Load();
        m_app.AddRef();
        m_log << QStringLiteral("main loaded");
        m_app.set_m_bGavelryFormLoaded(true);
    }
    void Unload() override {
        m_app.set_m_bGavelryFormLoaded(false);
        TickerWindowApi* ticker = m_app.windows().existingTicker();
        if (m_app.m_bAuctionTickerLoaded() && ticker && !ticker->isVisible())
            m_app.windows().unloadTicker();
        m_log << QStringLiteral("main released");
        m_app.Release();
    }
    bool isVisible() const override { return visible; }
    void Show() override { visible = true; }
    void RefreshGrid() override { m_log << QStringLiteral("RefreshGrid"); }

    bool visible = false;

private:
    AuctionDummy& m_app;
    QStringList& m_log;
};

class FakeTickerWindow : public TickerWindowApi {
public:
    FakeTickerWindow(AuctionDummy& app, QStringList& log) : m_app(app), m_log(log) {}

    void Load() override {
        if (!m_app.m_bLoaded())
            m_app.Load();
        m_app.AddRef();
        m_log << QStringLiteral("ticker loaded");
        m_app.set_m_bAuctionTickerLoaded(true);
    }
    void Unload() override {
        m_app.set_m_bAuctionTickerLoaded(false);
        MainWindowApi* main = m_app.windows().existingMain();
        if (m_app.m_bGavelryFormLoaded() && main && !main->isVisible())
            m_app.windows().unloadMain();
        m_app.set_m_nLeft(geometry[0]);
        m_app.set_m_nTop(geometry[1]);
        m_app.set_m_nHeight(geometry[2]);
        m_app.set_m_nWidth(geometry[3]);
        m_log << QStringLiteral("ticker released");
        m_app.Release();
    }
    bool isVisible() const override { return visible; }
    void Show() override {
        visible = true;
        m_log << QStringLiteral("ticker shown");
    }
    void RefreshTicker() override { m_log << QStringLiteral("RefreshTicker"); }
    void setCaption(const QString& text) override {
        m_caption = text;
        m_log << QStringLiteral("caption ") + text;
    }
    QString caption() const override { return m_caption; }
    void Hide() override { visible = false; }
    int Top() const override { return geometry[1]; }
    void setTop(int twips) override { geometry[1] = twips; }
    int Height() const override { return geometry[2]; }
    void setHeight(int twips) override { geometry[2] = twips; }
    void setBordered(bool value) override {
        bordered = value;
        m_log << (value ? QStringLiteral("bordered") : QStringLiteral("bare"));
    }
    void setTopMost(bool value) override {
        topMost = value;
        m_log << (value ? QStringLiteral("topmost") : QStringLiteral("not topmost"));
    }

    bool visible = false;
    bool bordered = true;
    bool topMost = false;
    int geometry[4] = {111, 222, 333, 444}; // left, top, height, width

private:
    AuctionDummy& m_app;
    QStringList& m_log;
    QString m_caption;
};
