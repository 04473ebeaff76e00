#include "ItemGrid.h"

#include "Twips.h"

#include <QHeaderView>

ItemGrid::ItemGrid(QWidget* parent) : QTableWidget(parent) {
    setColumnCount(6);
    setRows(2);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    connect(this, &QTableWidget::itemSelectionChanged, this, [this] {
        if (!m_syncing && !m_syncPending) {
            const QModelIndex current = currentIndex();
            if (current.isValid()) {
                m_row = current.row() + 1;
                m_col = current.column();
            }
        }
        Q_EMIT SelChange();
    });
}

QColor ItemGrid::fromBgr(quint32 color) {
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

void ItemGrid::setRows(int rows) {
    setRowCount(qMax(0, rows - 1));
}

void ItemGrid::setRow(int row) {
    m_row = row;
    selectCurrentCell();
}

void ItemGrid::setCol(int col) {
    m_col = col;
    selectCurrentCell();
}

void ItemGrid::selectCurrentCell() {
    if (m_syncPending)
        return;
    m_syncPending = true;
    QMetaObject::invokeMethod(this, &ItemGrid::syncSelection, Qt::QueuedConnection);
}

void ItemGrid::syncSelection() {
    m_syncPending = false;
    m_syncing = true;
    if (m_row >= 1 && m_row < Rows() && m_col >= 0 && m_col < columnCount())
        setCurrentCell(m_row - 1, m_col);
    m_syncing = false;
}

int ItemGrid::RowSel() const {
    if (m_syncPending)
        return m_row;
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() + 1 : m_row;
}

QTableWidgetItem* ItemGrid::currentCellItem() {
    if (m_row < 1 || m_row >= Rows() || m_col < 0 || m_col >= columnCount())
        return nullptr;
    QTableWidgetItem* cell = item(m_row - 1, m_col);
    if (!cell) {
        cell = new QTableWidgetItem;
        setItem(m_row - 1, m_col, cell);
    }
    return cell;
}

void ItemGrid::setText(const QString& text) {
    if (m_row == 0) {
        QTableWidgetItem* header = horizontalHeaderItem(m_col);
        if (!header) {
            header = new QTableWidgetItem;
            setHorizontalHeaderItem(m_col, header);
        }
        header->setText(text);
        return;
    }
    if (QTableWidgetItem* cell = currentCellItem())
        cell->setText(text);
}

QString ItemGrid::TextMatrix(int row, int col) const {
    if (row == 0) {
        const QTableWidgetItem* header = horizontalHeaderItem(col);
        return header ? header->text() : QString();
    }
    const QTableWidgetItem* cell = item(row - 1, col);
    return cell ? cell->text() : QString();
}

void ItemGrid::setColWidth(int col, int twips) {
    setColumnWidth(col, qMax(1, Twips::toPixels(twips, Twips::logicalDpi())));
}

int ItemGrid::ColWidth(int col) const {
    return Twips::fromPixels(columnWidth(col), Twips::logicalDpi());
}

void ItemGrid::setCellForeColor(quint32 color) {
    if (QTableWidgetItem* cell = currentCellItem())
        cell->setData(Qt::ForegroundRole, color == 0 ? QVariant() : QVariant(fromBgr(color)));
}

quint32 ItemGrid::CellForeColor(int row, int col) const {
    const QTableWidgetItem* cell = row >= 1 ? item(row - 1, col) : nullptr;
    if (!cell || !cell->data(Qt::ForegroundRole).isValid())
        return 0;
    const QColor color = cell->foreground().color();
    return quint32(color.red()) | quint32(color.green()) << 8 | quint32(color.blue()) << 16;
}

void ItemGrid::setCellAlignment(int alignment) {
    if (QTableWidgetItem* cell = currentCellItem(); cell && alignment == 1)
        cell->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

quint32 ItemGrid::BackColor() const { return m_backColor; }

// Writing the background colour repaints the whole grid.
void ItemGrid::setBackColor(quint32 color) {
    if (color != m_backColor) {
        m_backColor = color;
        QPalette colors = palette();
        colors.setColor(QPalette::Base, fromBgr(color));
        setPalette(colors);
    }
    viewport()->update();
}
