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

    // The leading number of the text written back as text: whole digits, a sign when negative,
    // and the fraction without trailing zeros ("12.50" -> "12.5", "12.00" -> "12", "$25" -> "0").
    static QString leadingNumberText(const QString& text);

private:
    int selectedPosition() const;

    AuctionDummy& m_app;
    RowSel m_rowSel;
    QWidget* m_owner;
    RunDialog m_runDialog;
};
