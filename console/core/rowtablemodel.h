#pragma once
// What the console's tables of records share (the per-camera tables, the access tables, the
// default credentials): a table model that owns its rows (one heap record each, in display order)
// and takes its columns from the header texts it was given, and the click that toggles a check box
// cell.

#include <QAbstractItemModel>
#include <QAbstractTableModel>
#include <QStringList>

#include <memory>
#include <vector>

template<typename Row>
class RowTableModel : public QAbstractTableModel
{
public:
    explicit RowTableModel(const QStringList &headers, QObject *parent)
        : QAbstractTableModel(parent)
        , m_headers(headers)
    {
    }

    int rowCount(const QModelIndex & = QModelIndex()) const override { return count(); }
    int columnCount(const QModelIndex & = QModelIndex()) const override
    {
        return static_cast<int>(m_headers.size());
    }
    // The header text for the display role across the top; nothing otherwise.
    QVariant headerData(
        int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override
    {
        if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0
            || section >= m_headers.size())
            return {};
        return m_headers.at(section);
    }

    // The model keeps the row from now on.
    bool insertItem(int row, std::unique_ptr<Row> item, const QModelIndex &parent = QModelIndex())
    {
        row = qBound(0, row, count());
        this->beginInsertRows(parent, row, row);
        m_rows.insert(m_rows.begin() + row, std::move(item));
        this->endInsertRows();
        return true;
    }
    // Deletes the row; a row that does not exist is refused and nothing is announced.
    bool removeItem(int row, const QModelIndex &parent = QModelIndex())
    {
        if (row < 0 || row >= count())
            return false;
        this->beginRemoveRows(parent, row, row);
        m_rows.erase(m_rows.begin() + row);
        this->endRemoveRows();
        return true;
    }
    // Deletes every row; an empty table announces nothing.
    bool removeAllItems(const QModelIndex &parent = QModelIndex())
    {
        if (m_rows.empty())
            return true;
        this->beginRemoveRows(parent, 0, count() - 1);
        m_rows.clear();
        this->endRemoveRows();
        return true;
    }
    // Replaces every row by `items` through one model reset, which costs a view far less than
    // one announcement per row.
    void setItems(std::vector<std::unique_ptr<Row>> items)
    {
        this->beginResetModel();
        m_rows = std::move(items);
        this->endResetModel();
    }
    // A model reset: the views read everything again.
    void refresh()
    {
        this->beginResetModel();
        this->endResetModel();
    }

    int count() const { return static_cast<int>(m_rows.size()); }
    // The row, or null past the end. Pages change rows through it and then call refresh().
    Row *item(int row) const
    {
        return row >= 0 && row < count() ? m_rows[static_cast<std::size_t>(row)].get() : nullptr;
    }

protected:
    static QVariant checkState(bool set) { return set ? Qt::Checked : Qt::Unchecked; }
    const QStringList &headers() const { return m_headers; }

    std::vector<std::unique_ptr<Row>> m_rows;

private:
    const QStringList m_headers;
};

// Turns a check box cell over through setData with the check-state role; setData's result.
inline bool toggleCheckState(QAbstractItemModel *model, const QModelIndex &index)
{
    const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    return model->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}
