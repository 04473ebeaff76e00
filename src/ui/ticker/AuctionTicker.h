#pragma once

#include "TickerText.h"
#include "TickerWindowApi.h"

#include <QWidget>

class AuctionDummy;
class Marquee;

// The ticker strip: one marquee filling the window, scrolling every watched item. Its place and
// size (outer rectangle, twips) come from the settings when it loads and go back when it unloads.
class AuctionTicker : public QWidget, public TickerWindowApi {
    Q_OBJECT
public:
    explicit AuctionTicker(AuctionDummy& app, QWidget* parent = nullptr);

    // AppWindow
    void Load() override;
    void Unload() override;
    bool isVisible() const override { return QWidget::isVisible(); }
    void Show() override;
    void dispose() override;

    // TickerWindowApi
    void RefreshTicker() override;
    void setCaption(const QString& caption) override { setWindowTitle(caption); }
    QString caption() const override { return windowTitle(); }
    void Hide() override { hide(); }
    int Top() const override;
    void setTop(int twips) override;
    int Height() const override;
    void setHeight(int twips) override;
    void setBordered(bool bordered) override;
    void setTopMost(bool topMost) override;

    bool bordered() const { return m_bordered; }
    bool topMost() const { return m_topMost; }
    Marquee& marquee() const { return *m_marquee; }
    const TickerText& tickerText() const { return m_text; }
    // The outer rectangle in twips.
    QRect outerTwips() const;
    void setOuterTwips(const QRect& twips);

    void Marquee_Click();
    void Marquee_FinishedDisplay();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void applyFlags();
    void changeFrame(bool bordered, bool topMost);
    void placeAgainIfFramed();
    void placeMarquee();
    void fitStoredPlaceToScreens();

    AuctionDummy& m_app;
    Marquee* m_marquee;
    TickerText m_text;
    bool m_bordered = true;
    bool m_topMost = false;
    // The outer rectangle last given, and the frame the window had then; the rectangle is
    // applied again once the window system has framed the window.
    QRect m_outer;
    QSize m_frameAtPlacing;
    // The list changed while the ticker was hidden: its text is built when it is shown.
    bool m_textStale = false;
};
