#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

class AuctionCollection;
class AuctionItem;

// The watch list as the item grid shows it, read from the list itself: one row per item, in
// list order, or one empty row for an empty list. The rows follow the list when the main window
// shows it anew (reset), so a list that changed meanwhile is never read out of range.
class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kColumns = 6;
    // Colours as 0x00BBGGRR; 0 is the grid's default look.
    static constexpr quint32 kRed = 0x0000FF;
    static constexpr quint32 kCyan = 0xFFFF00;
    using ListSource = std::function<std::shared_ptr<AuctionCollection>()>;

    explicit GridModel(QObject* parent = nullptr);

    void setList(ListSource list) { m_list = std::move(list); }
    // Gives the tool tip of a cell (rows counted from 0) when the view asks for one.
    void setToolTips(std::function<QString(int row, int column)> toolTipOf) {
        m_toolTipOf = std::move(toolTipOf);
    }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void setHeader(int column, const QString& text);
    QString header(int column) const { return m_headers.value(column); }
    QString text(int row, int column) const;
    quint32 color(int row, int column) const;

    // Shows the list as it now stands.
    void reset();
    // The row of one item shows it as it now stands.
    void rowChanged(int row);

    static QString cellText(const AuctionItem& item, int column);
    // Red once outbid, even when closed; cyan when closed; else the default. An item never
    // compared has no colour of its own.
    static quint32 rowColor(const AuctionItem& item);
    static QColor fromBgr(quint32 color);

private:
    std::shared_ptr<AuctionItem> itemAt(int row) const;

    ListSource m_list;
    QList<QString> m_headers;
    int m_rows = 1;
    std::function<QString(int row, int column)> m_toolTipOf;
};
