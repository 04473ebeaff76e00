#include "GridModel.h"

GridModel::GridModel(int columns, QObject* parent)
    : QAbstractTableModel(parent), m_columns(columns), m_headers(columns) {}

int GridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_cells.size() / m_columns);
}

int GridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_columns;
}

GridModel::Cell* GridModel::cell(int row, int column) {
    if (row < 0 || row >= rowCount() || column < 0 || column >= m_columns)
        return nullptr;
    return &m_cells[qsizetype(row) * m_columns + column];
}

const GridModel::Cell* GridModel::cell(int row, int column) const {
    return const_cast<GridModel*>(this)->cell(row, column);
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    const Cell* found = cell(index.row(), index.column());
    if (!found)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return found->text;
    case Qt::ForegroundRole:
        return found->rgb != Cell::kNoColor ? QVariant(QColor::fromRgb(found->rgb)) : QVariant();
    case Qt::ToolTipRole:
        return m_toolTipOf ? m_toolTipOf(index.row(), index.column()) : QVariant();
    case Qt::TextAlignmentRole:
        return found->leftAligned ? QVariant(int(Qt::AlignLeft | Qt::AlignVCenter)) : QVariant();
    default:
        return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_headers.value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

void GridModel::setRows(int rows) {
    const int current = rowCount();
    rows = qMax(0, rows);
    if (rows > current) {
        beginInsertRows({}, current, rows - 1);
        m_cells.resize(qsizetype(rows) * m_columns);
        endInsertRows();
    } else if (rows < current) {
        beginRemoveRows({}, rows, current - 1);
        m_cells.resize(qsizetype(rows) * m_columns);
        endRemoveRows();
    }
}

void GridModel::setHeader(int column, const QString& text) {
    if (column < 0 || column >= m_columns)
        return;
    m_headers[column] = text;
    Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
}

void GridModel::setText(int row, int column, const QString& text) {
    if (Cell* found = cell(row, column)) {
        found->text = text;
        changed();
    }
}

QString GridModel::text(int row, int column) const {
    const Cell* found = cell(row, column);
    return found ? found->text : QString();
}

void GridModel::setColor(int row, int column, const QColor& color) {
    if (Cell* found = cell(row, column)) {
        found->rgb = color.isValid() ? color.rgb() & 0xFFFFFF : Cell::kNoColor;
        changed();
    }
}

QColor GridModel::color(int row, int column) const {
    const Cell* found = cell(row, column);
    return found && found->rgb != Cell::kNoColor ? QColor::fromRgb(found->rgb) : QColor();
}

void GridModel::setLeftAligned(int row, int column) {
    if (Cell* found = cell(row, column)) {
        found->leftAligned = true;
        changed();
    }
}

void GridModel::changed() {
    if (m_announcePending)
        return;
    m_announcePending = true;
    QMetaObject::invokeMethod(this, &GridModel::announceChanges, Qt::QueuedConnection);
}

void GridModel::announceChanges() {
    m_announcePending = false;
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, m_columns - 1));
}
