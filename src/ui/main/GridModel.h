#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QList>
#include <QString>

// The cells behind the item grid: text, text colour and alignment per cell, header texts per
// column. Writes are cheap; the view hears of them once, when the program is done writing.
class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit GridModel(int columns, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void setRows(int rows);
    void setHeader(int column, const QString& text);
    QString header(int column) const { return m_headers.value(column); }
    void setText(int row, int column, const QString& text);
    QString text(int row, int column) const;
    // An invalid colour is the view's default.
    void setColor(int row, int column, const QColor& color);
    QColor color(int row, int column) const;
    void setLeftAligned(int row, int column);
    // The tool tip of every cell of a row.
    void setRowToolTip(int row, const QString& text);

private:
    struct Cell {
        QString text;
        QColor color;
        bool leftAligned = false;
    };

    Cell* cell(int row, int column);
    const Cell* cell(int row, int column) const;
    void changed();
    void announceChanges();

    int m_columns;
    QList<QString> m_headers;
    QList<Cell> m_cells; // row by row
    QList<QString> m_rowToolTips;
    bool m_announcePending = false;
};
