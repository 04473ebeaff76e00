/*
 * Doubles for the main and ticker windows that append each of their own actions to a log list
 * shared with the test, so a test can check which window steps ran and in what order. Public flags
 * make Load or Unload throw an AppError. The ticker keeps its position in a four-entry array,
 * which its setters change and which Unload copies into the application object.
 */
#pragma once

#include "AppError.h"
#include "AuctionDummy.h"
#include "MainWindowApi.h"
#include "TickerWindowApi.h"

#include <QStringList>

// Stand-ins for the two windows. The registry keeps the contract with the application object
// for them as for the real ones; every step of their own is written to a shared log.
class FakeMainWindow : public MainWindowApi {
public:
    FakeMainWindow(AuctionDummy& app, QStringList& log) : m_app(app), m_log(log) {}

    void Load() override {
        // The throw comes before the log entry, so a failed load leaves no "main loaded" line.
        if (failLoad)
            throw AppError(AppError::InvalidPropertyValue,
                           QStringLiteral("Invalid property value"));
        m_log << QStringLiteral("main loaded");
    }
    void Unload() override {
        if (failUnload)
            throw AppError(AppError::ObjectRequired, QStringLiteral("Object required"));
        m_log << QStringLiteral("main released");
    }
    bool isVisible() const override { return visible; }
    void Show() override { visible = true; }
    void RefreshGrid() override { m_log << QStringLiteral("RefreshGrid"); }

    // These are public so a test sets them directly; visible starts false, so the window counts as
    // not shown until Show is called.
    bool visible = false;
    bool failLoad = false;
    bool failUnload = false;

private:
    AuctionDummy& m_app;
    QStringList& m_log;
};

class FakeTickerWindow : public TickerWindowApi {
public:
    FakeTickerWindow(AuctionDummy& app, QStringList& log) : m_app(app), m_log(log) {}

    void Load() override {
        if (failLoad)
            throw AppError(AppError::ObjectRequired, QStringLiteral("Object required"));
        m_log << QStringLiteral("ticker loaded");
    }
    void Unload() override {
        // Copies the array into the application through its setters in left, top, height, width
        // order. A test that moved the ticker with setTop or setHeight finds those values on the
        // application object.
        m_app.set_m_nLeft(geometry[0]);
        m_app.set_m_nTop(geometry[1]);
        m_app.set_m_nHeight(geometry[2]);
        m_app.set_m_nWidth(geometry[3]);
        m_log << QStringLiteral("ticker released");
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
    // Top and Height read and write the same array that Unload copies from.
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
    bool failLoad = false;
    // The four starting values all differ, so a swapped entry shows up in the setter results.
    int geometry[4] = {111, 222, 333, 444}; // left, top, height, width

private:
    AuctionDummy& m_app;
    QStringList& m_log;
    QString m_caption;
};
