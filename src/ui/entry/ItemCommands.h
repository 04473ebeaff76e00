#pragma once

#include <QString>
#include <functional>

class AuctionDummy;
class AuctionItemForm;
class QComboBox;
class QWidget;

// What the main window's Add, Edit and Remove buttons do. Edit and Remove take the selected row
// once, at their start, and act on that position to their end, whatever a pass that rebuilds the
// grid meanwhile does to the selection.
class ItemCommands {
public:
    using RowSel = std::function<int()>;
    using FillLocationList = std::function<void(QComboBox*)>;
    // Runs a dialog modally; the real one is QDialog::exec, tests answer it themselves.
    using RunDialog = std::function<void(AuctionItemForm&)>;

    ItemCommands(AuctionDummy& app, RowSel rowSel, QWidget* owner);

    void setRunDialog(RunDialog runDialog) { m_runDialog = std::move(runDialog); }

    void Add(const FillLocationList& fillLocationList);
    void Edit();
    void Remove();

private:
    int selectedPosition() const;

    AuctionDummy& m_app;
    RowSel m_rowSel;
    QWidget* m_owner;
    RunDialog m_runDialog;
};
