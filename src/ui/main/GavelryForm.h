#pragma once

#include "MainWindowApi.h"

#include <QWidget>
#include <memory>

class AuctionDummy;
class ItemCommands;
class BrowserLauncher;
class ItemGrid;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class TickerWindowApi;

// The main window: the item grid, the command buttons, the collapsible preferences area, Quit
// and the logo. It holds no data of its own; every control is set from the application object
// each time the window loads.
class GavelryForm : public QWidget, public MainWindowApi {
    Q_OBJECT
public:
    static constexpr int kCollapsedHeight = 5000; // twips, outer height
    static constexpr int kExpandedHeight = 7000;
    // Where the preferences frame starts: the collapsed window ends above it.
    static constexpr int kPreferencesTop = 4680;

    GavelryForm(AuctionDummy& app, BrowserLauncher& launcher, QString homePage,
                QWidget* parent = nullptr);
    // Starts the program with its main window. A load that fails is reported with its error's
    // number and description, and nothing is written: false means the program must end.
    static bool StartProgram(AuctionDummy& app);
    ~GavelryForm() override;

    // AppWindow
    void Load() override;
    bool isVisible() const override { return QWidget::isVisible(); }
    void Show() override;
    void dispose() override;

    void RefreshGrid() override;
    void RefreshRow(int position) override;
    void ApplyTickerSettings();

    ItemGrid& grid() const { return *m_itemGrid; }
    ItemCommands& commands() const { return *m_commands; }
    // Fills the box with the addresses of the open browser windows that are item addresses.
    void FillLocationList(QComboBox* box);
    // The outer height the window was last given, in twips.
    int outerHeightTwips() const { return m_outerHeight; }

    void HideButton_Click();
    void ShowButton_Click();
    void Quit_Click();
    void Add_Click();
    void Edit_Click();
    void Remove_Click();
    void Goto_Click();
    void Logo_Click();
    void UpdateEnabled_Click();
    void UpdateRate_Click();
    void TickerEnabled_Click();
    void TickerBordered_Click();
    void TickerTopmost_Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void createControls();
    void connectHandlers();
    void setUpGrid();
    void setUpRowToolTips();
    QString closingMoment(const QDateTime& ends) const;
    void selectUpdateRate();
    void setOuterHeight(int twips);
    void fitAgainIfFramed();
    TickerWindowApi* ticker();
    void followListEdits();
    bool showEditedList();

    AuctionDummy& m_app;
    BrowserLauncher& m_launcher;
    QString m_homePage;
    std::unique_ptr<ItemCommands> m_commands;
    int m_outerHeight = 0;
    QSize m_frameUsed; // the frame the height was worked out with

    QLabel* m_logo = nullptr;
    QPushButton* m_quit = nullptr;
    QGroupBox* m_frame1 = nullptr;
    ItemGrid* m_itemGrid = nullptr;
    QPushButton* m_hideButton = nullptr;
    QPushButton* m_showButton = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_edit = nullptr;
    QPushButton* m_remove = nullptr;
    QPushButton* m_goto = nullptr;
    QGroupBox* m_frame2 = nullptr;
    QGroupBox* m_frame3 = nullptr;
    QCheckBox* m_updateEnabled = nullptr;
    QComboBox* m_updateRate = nullptr;
    QGroupBox* m_frame4 = nullptr;
    QCheckBox* m_tickerEnabled = nullptr;
    QCheckBox* m_tickerBordered = nullptr;
    QCheckBox* m_tickerTopmost = nullptr;
};
