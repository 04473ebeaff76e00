#include "ItemGrid.h"

#include "GridModel.h"
#include "Twips.h"

#include <QHeaderView>

namespace {

constexpr int kColumns = 6;

} // namespace

ItemGrid::ItemGrid(QWidget* parent) : QTableView(parent), m_model(new GridModel(kColumns, this)) {
    setModel(m_model);
    setRows(2);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setHighlightSections(false);
    // The first column is 10 twips wide: in effect hidden.
    horizontalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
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

int ItemGrid::Rows() const {
    return m_model->rowCount() + 1;
}

void ItemGrid::setRows(int rows) {
    m_model->setRows(rows - 1);
}

void ItemGrid::setRow(int row) {
    m_row = row;
    selectCurrentCell();
}

void ItemGrid::setCol(int col) {
    m_col = col;
    selectCurrentCell();
}

// The view's selection follows once the program is done writing cells.
void ItemGrid::selectCurrentCell() {
    if (m_syncPending)
        return;
    m_syncPending = true;
    QMetaObject::invokeMethod(this, &ItemGrid::syncSelection, Qt::QueuedConnection);
}

void ItemGrid::syncSelection() {
    m_syncPending = false;
    m_syncing = true;
    if (isDataCell())
        setCurrentIndex(m_model->index(m_row - 1, m_col));
    m_syncing = false;
}

int ItemGrid::RowSel() const {
    if (m_syncPending)
        return m_row;
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() + 1 : m_row;
}

void ItemGrid::selectDataRow(int row) {
    if (row >= 1 && row < Rows())
        setCurrentIndex(m_model->index(row - 1, 0));
}

bool ItemGrid::isDataCell() const {
    return m_row >= 1 && m_row < Rows() && m_col >= 0 && m_col < kColumns;
}

void ItemGrid::setText(const QString& text) {
    if (m_row == 0)
        m_model->setHeader(m_col, text);
    else
        m_model->setText(m_row - 1, m_col, text);
}

void ItemGrid::setRowToolTips(std::function<QString(int row, int col)> toolTipOf) {
    m_model->setToolTips([toolTipOf = std::move(toolTipOf)](int row, int column) {
        return toolTipOf(row + 1, column);
    });
}

QString ItemGrid::CellToolTip(int row, int col) const {
    return row >= 1 ? m_model->data(m_model->index(row - 1, col), Qt::ToolTipRole).toString()
                    : QString();
}

QString ItemGrid::TextMatrix(int row, int col) const {
    return row == 0 ? m_model->header(col) : m_model->text(row - 1, col);
}

void ItemGrid::setColWidth(int col, int twips) {
    setColumnWidth(col, qMax(1, Twips::toPixels(twips, Twips::logicalDpi())));
}

int ItemGrid::ColWidth(int col) const {
    return Twips::fromPixels(columnWidth(col), Twips::logicalDpi());
}

void ItemGrid::setCellForeColor(quint32 color) {
    if (isDataCell())
        m_model->setColor(m_row - 1, m_col, color == 0 ? QColor() : fromBgr(color));
}

quint32 ItemGrid::CellForeColor(int row, int col) const {
    const QColor color = row >= 1 ? m_model->color(row - 1, col) : QColor();
    if (!color.isValid())
        return 0;
    return quint32(color.red()) | quint32(color.green()) << 8 | quint32(color.blue()) << 16;
}

void ItemGrid::setCellAlignment(int alignment) {
    if (isDataCell() && alignment == 1)
        m_model->setLeftAligned(m_row - 1, m_col);
}

quint32 ItemGrid::BackColor() const {
    return m_backColor;
}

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
