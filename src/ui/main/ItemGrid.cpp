/*
 * Presents the watch list in a read-only table view with a current-cell interface. Row 0 is the
 * header row, and data row n is model row n-1. setRow and setCol store the current cell in m_row
 * and m_col, then queue a single update of the view's selection. Selection changes made by the
 * user flow back into those fields. Widths are given in twips and converted at the logical DPI,
 * and colours use the 0x00BBGGRR form of GridModel.
 */
#include "ItemGrid.h"

#include "GridModel.h"
#include "Twips.h"

#include <QHeaderView>

namespace {

constexpr int kColumns = GridModel::kColumns;

} // namespace

ItemGrid::ItemGrid(QWidget* parent) : QTableView(parent), m_model(new GridModel(this)) {
    setModel(m_model);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows have a fixed height of the font height plus 4 pixels.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setHighlightSections(false);
    // The first column is 10 twips wide: in effect hidden.
    horizontalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The user's selection is copied into the current cell only when no queued update or running
    // sync could overwrite it. SelChange is emitted in every case.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!m_syncing && !m_syncPending) {
            const QModelIndex current = currentIndex();
            if (current.isValid()) {
                // Add 1 to skip the header row.
                m_row = current.row() + 1;
                m_col = current.column();
            }
        }
        Q_EMIT SelChange();
    });
}

void ItemGrid::setList(GridModel::ListSource list) {
    m_model->setList(std::move(list));
}

void ItemGrid::ShowList() {
    m_model->reset();
}

void ItemGrid::RefreshRow(int row) {
    m_model->rowChanged(row - 1);
}

int ItemGrid::Rows() const {
    // Adds 1 for the header row, so an empty list still gives 2.
    return m_model->rowCount() + 1;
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
    // Several setRow or setCol calls made before the event loop runs lead to one queued sync,
    // which reads the latest m_row and m_col.
    if (m_syncPending)
        return;
    m_syncPending = true;
    QMetaObject::invokeMethod(this, &ItemGrid::syncSelection, Qt::QueuedConnection);
}

void ItemGrid::syncSelection() {
    m_syncPending = false;
    m_syncing = true;
    // Header or out-of-range cells leave the view's selection unchanged.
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
}

void ItemGrid::setRowToolTips(std::function<QString(int row, int col)> toolTipOf) {
    m_model->setToolTips([toolTipOf = std::move(toolTipOf)](int row, int column) {
        // Model rows count from 0, and callers expect grid rows that count from 1.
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
    // A 10-twip column is under one pixel at common DPIs and could convert to 0. The clamp keeps
    // it at least 1 pixel wide.
    setColumnWidth(col, qMax(1, Twips::toPixels(twips, Twips::logicalDpi())));
}

int ItemGrid::ColWidth(int col) const {
    // The conversion goes through whole pixels, so the width read back may differ slightly from
    // the width that was set.
    return Twips::fromPixels(columnWidth(col), Twips::logicalDpi());
}

quint32 ItemGrid::CellForeColor(int row, int col) const {
    return row >= 1 ? m_model->color(row - 1, col) : 0;
}

quint32 ItemGrid::BackColor() const {
    return m_backColor;
}

// Writing the background colour repaints the whole grid.
void ItemGrid::setBackColor(quint32 color) {
    if (color != m_backColor) {
        m_backColor = color;
        QPalette colors = palette();
        // The background is the palette's Base role, which fills the cells.
        colors.setColor(QPalette::Base, GridModel::fromBgr(color));
        setPalette(colors);
    }
    viewport()->update();
}
