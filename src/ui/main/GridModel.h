#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QList>
#include <QString>
#include <functional>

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
    // Gives the tool tip of a cell when the view asks for one; nothing is kept.
    void setToolTips(std::function<QString(int row, int column)> toolTipOf) {
        m_toolTipOf = std::move(toolTipOf);
    }

private:
    // Small, as a list may have a million rows: the colour as 0xRRGGBB, or none.
    struct Cell {
        static constexpr quint32 kNoColor = 0xFFFFFFFF;
        QString text;
        quint32 rgb = kNoColor;
        bool leftAligned = false;
    };

    Cell* cell(int row, int column);
    const Cell* cell(int row, int column) const;
    void changed();
    void announceChanges();

    int m_columns;
    QList<QString> m_headers;
    QList<Cell> m_cells; // row by row
    std::function<QString(int row, int column)> m_toolTipOf;
    bool m_announcePending = false;
};
