/*
 * Shows the watch list as table cells for the item grid, reading each item from the list source on
 * every request instead of copying it. Row r of the model is item r+1 of the list, which counts
 * from 1. Column 0 stays empty, and columns 1 to 5 hold the description, closing date, my bid,
 * high bid and high bidder. reset and rowChanged only tell the view what to fetch again, and the
 * row count changes only in reset. Colours travel as 0x00BBGGRR values and turn into QColor just
 * before the view draws them.
 */
#include "GridModel.h"

#include "AuctionCollection.h"
#include "Currency.h"
#include "Text.h"

#include <QColor>
#include <climits>

namespace {

// The most one field of a page puts in a cell, whatever the page held.
constexpr qsizetype kMaxCellText = 1000;

} // namespace

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent), m_headers(kColumns) {}

int GridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rows;
}

int GridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumns;
}

// Returns null when no source is set, the source gives no list, or the row lies outside the list
// as it is now. Then a list that shrank since the last reset shows empty cells.
std::shared_ptr<AuctionItem> GridModel::itemAt(int row) const {
    const auto list = m_list ? m_list() : nullptr;
    if (!list || row < 0 || row >= list->Count())
        return nullptr;
    // The list counts from 1, so model row 0 reads item 1.
    return list->Item(row + 1);
}

QString GridModel::cellText(const AuctionItem& item, int column) {
    switch (column) {
    case 1:
        // Text::capped gets the raw description, its trimmed form and the kMaxCellText limit.
        return Text::capped(item.Description(), Text::trimSpaces(item.Description()), kMaxCellText);
    case 2:
        return Text::capped(item.ClosingDate(), item.ClosingDate(), kMaxCellText);
    case 3:
        return Currency::format(item.MyBid(), item.Currency());
    case 4:
        return Currency::format(item.HighBid(), item.Currency());
    case 5:
        return Text::capped(item.HighBidder(), item.HighBidder(), kMaxCellText);
    default:
        return {};
    }
}

// Any exception from the item gives the default colour, so one faulty item cannot break painting.
quint32 GridModel::rowColor(const AuctionItem& item) {
    try {
        return !item.HighestBid() ? kRed : item.Closed() ? kCyan : 0;
    } catch (...) {
        return 0;
    }
}

QColor GridModel::fromBgr(quint32 color) {
    // The low byte is red: kCyan 0xFFFF00 gives r 0x00, g 0xFF, b 0xFF, and kRed 0x0000FF gives r
    // 0xFF.
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

QString GridModel::text(int row, int column) const {
    const auto item = itemAt(row);
    return item ? cellText(*item, column) : QString();
}

// Column 0 is never written.
quint32 GridModel::color(int row, int column) const {
    const auto item = column >= 1 ? itemAt(row) : nullptr;
    return item ? rowColor(*item) : 0;
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return text(index.row(), index.column());
    case Qt::ForegroundRole: {
        const quint32 bgr = color(index.row(), index.column());
        // A colour of 0 returns no value, so the view uses its own text colour.
        return bgr != 0 ? QVariant(fromBgr(bgr)) : QVariant();
    }
    case Qt::ToolTipRole:
        return m_toolTipOf ? m_toolTipOf(index.row(), index.column()) : QVariant();
    case Qt::TextAlignmentRole:
        return index.column() >= 1 ? QVariant(int(Qt::AlignLeft | Qt::AlignVCenter)) : QVariant();
    default:
        return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_headers.value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

void GridModel::setHeader(int column, const QString& text) {
    if (column < 0 || column >= kColumns)
        return;
    m_headers[column] = text;
    Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
}

void GridModel::reset() {
    const auto list = m_list ? m_list() : nullptr;
    // The count is held at least 1, so an empty list shows one empty row, and at most INT_MAX
    // because row counts are int.
    const int rows = int(qBound(qsizetype(1), list ? list->Count() : 0, qsizetype(INT_MAX)));
    // Rows are added or taken at the end rather than the model reset: a reset would also set
    // the columns back to their default widths.
    if (rows > m_rows) {
        // For example, with 1 row shown and 3 items listed, rows 1 to 2 are inserted.
        beginInsertRows({}, m_rows, rows - 1);
        m_rows = rows;
        endInsertRows();
    } else if (rows < m_rows) {
        beginRemoveRows({}, rows, m_rows - 1);
        m_rows = rows;
        endRemoveRows();
    }
    // Every cell is marked changed, because items may have changed in place even when the count
    // stayed the same.
    Q_EMIT dataChanged(index(0, 0), index(m_rows - 1, kColumns - 1));
}

void GridModel::rowChanged(int row) {
    // Rows outside the grid are ignored.
    if (row >= 0 && row < m_rows)
        Q_EMIT dataChanged(index(row, 0), index(row, kColumns - 1));
}
