#pragma once

#include "GridModel.h"

#include <QTableView>
#include <functional>

// The item grid: the watch list, read from the list itself, with the current-cell front the
// main window expects. Row 0 is the fixed header row; rows 1 to Rows()-1 hold data. Setting the
// current row or column moves the selection onto that one cell. Colours are 0x00BBGGRR values;
// 0 is the default look. The user can select rows but never edit them.
class ItemGrid : public QTableView {
    Q_OBJECT
public:
    explicit ItemGrid(QWidget* parent = nullptr);

    // The list the rows show; ShowList shows it as it now stands.
    void setList(GridModel::ListSource list);
    void ShowList();
    void RefreshRow(int row);

    int Rows() const;
    int Row() const { return m_row; }
    void setRow(int row);
    int Col() const { return m_col; }
    void setCol(int col);
    // The row where the selection ends.
    int RowSel() const;
    // Selects a data row as a user's click would.
    void selectDataRow(int row);

    QString Text() const { return TextMatrix(m_row, m_col); }
    // Header cells only: data cells show the list.
    void setText(const QString& text);
    // Where the tool tips of data cells (rows counted from 1) come from, asked when shown.
    void setRowToolTips(std::function<QString(int row, int col)> toolTipOf);
    QString CellToolTip(int row, int col) const;
    QString TextMatrix(int row, int col) const;
    void setColWidth(int col, int twips);
    int ColWidth(int col) const;
    quint32 CellForeColor(int row, int col) const;
    quint32 BackColor() const;
    void setBackColor(quint32 color);

Q_SIGNALS:
    void SelChange();

private:
    bool isDataCell() const;
    void selectCurrentCell();
    void syncSelection();

    GridModel* m_model;
    int m_row = 0;
    int m_col = 0;
    quint32 m_backColor = 0xFFFFFF;
    // The view's selection follows the current cell once the program is done writing, so a
    // refresh that walks every cell does not repaint the selection for each one.
    bool m_syncPending = false;
    bool m_syncing = false;
};
