#pragma once
// What the floors of the page benchmarks are built of: the same kinds of widgets as the pages,
// without the pages' own rules.
//
// PlainRowsModel: rows of texts and check boxes kept in a vector and handed to the view through
// one reset. It stands for the least a page's table needs; a QStandardItemModel makes an object
// per cell and costs more than the pages' own models, so a floor built on it would flatter the
// page.

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QString>
#include <QStringList>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryFile>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>
#include <vector>

class PlainRowsModel : public QAbstractTableModel
{
public:
    struct Cell
    {
        QString text;
        int check = -1; // a Qt::CheckState, or -1 for a cell without a box
    };
    using Row = std::vector<Cell>;

    explicit PlainRowsModel(int columns, QObject *parent = nullptr)
        : QAbstractTableModel(parent)
        , m_columns(columns)
    {
    }

    void setRows(std::vector<Row> rows)
    {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_rows.size());
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : m_columns;
    }
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override
    {
        if (!index.isValid() || index.row() >= rowCount()
            || std::size_t(index.column()) >= m_rows[std::size_t(index.row())].size())
            return QVariant();
        const Cell &cell = m_rows[std::size_t(index.row())][std::size_t(index.column())];
        if (role == Qt::DisplayRole)
            return cell.text;
        if (role == Qt::CheckStateRole && cell.check >= 0)
            return cell.check;
        return QVariant();
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        return QAbstractTableModel::flags(index) | Qt::ItemIsUserCheckable;
    }

private:
    int m_columns;
    std::vector<Row> m_rows;
};

// A folder cell as the pages have it: a line edit and a browse button.
inline QWidget *plainFolderCell(const QString &path)
{
    auto *cell = new QWidget;
    auto *layout = new QHBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new QLineEdit(path));
    layout->addWidget(new QToolButton);
    return cell;
}

// The template row of a paths table in plain widgets (two folder cells, the stream, the
// retention as a number and a unit), its two default folders below `root` made and tried with a
// file written, as every paths page must do.
inline void plainPathsTemplate(QTableWidget *table, const QString &root)
{
    table->setRowCount(1);
    table->setItem(0, 0, new QTableWidgetItem);
    table->setItem(0, 1, new QTableWidgetItem(QStringLiteral("Template->")));
    int column = 2;
    for (const char *folder : { "/Orvane/Record", "/Orvane/Archives" }) {
        const QString path = root + QLatin1String(folder);
        if (QDir().mkpath(path)) {
            QTemporaryFile probe(QDir(path).filePath(QStringLiteral("in.XXXXXX.txt")));
            if (!probe.open())
                table->setItem(0, 0, new QTableWidgetItem(QStringLiteral("!")));
        }
        table->setCellWidget(0, column++, plainFolderCell(path));
    }
    auto *stream = new QComboBox;
    stream->addItems({ QStringLiteral("Main stream"), QStringLiteral("Sub stream"),
        QStringLiteral("Third stream") });
    table->setCellWidget(0, column++, stream);
    auto *retention = new QWidget;
    auto *layout = new QHBoxLayout(retention);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *number = new QSpinBox;
    number->setRange(1, 365);
    number->setValue(5);
    auto *unit = new QComboBox;
    unit->addItems({ QStringLiteral("Day"), QStringLiteral("Hour"), QStringLiteral("Minute") });
    layout->addWidget(number);
    layout->addWidget(unit);
    table->setCellWidget(0, column, retention);
}

// The template row of a recording table in plain widgets: the mode and the schedule lists, the
// two boxes and the two seconds fields.
inline void plainRecordingTemplate(QTableWidget *table, const QStringList &schedules)
{
    table->setRowCount(1);
    table->setItem(0, 0, new QTableWidgetItem);
    table->setItem(0, 1, new QTableWidgetItem(QStringLiteral("Template->")));
    auto *mode = new QComboBox;
    mode->addItems({ QStringLiteral("Always"), QStringLiteral("Never"),
        QStringLiteral("Motion detection"), QStringLiteral("Timer recording") });
    mode->setCurrentIndex(2);
    table->setCellWidget(0, 2, mode);
    auto *schedule = new QComboBox;
    schedule->addItem(QStringLiteral("Edit"));
    schedule->addItems(schedules);
    table->setCellWidget(0, 3, schedule);
    for (int column : { 4, 6 }) {
        table->setCellWidget(0, column, new QCheckBox);
        table->setCellWidget(0, column + 1, new QLineEdit(QStringLiteral("3")));
    }
}

// Lays out a camera page of the floor as the pages are: a rich-text text on top (empty: none),
// then a group box holding the template table, the camera table and a row of three buttons with
// a label.
inline void plainPageFrame(
    QWidget *page, const QString &topText, QTableWidget *templateTable, QTableView *cameraTable)
{
    auto *layout = new QVBoxLayout(page);
    if (!topText.isEmpty()) {
        auto *top = new QLabel(topText);
        top->setTextFormat(Qt::RichText);
        top->setWordWrap(true);
        layout->addWidget(top);
    }
    auto *group = new QGroupBox(QStringLiteral("Cameras"));
    auto *groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(templateTable);
    groupLayout->addWidget(cameraTable);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(new QPushButton(QStringLiteral("Select All")));
    buttons->addWidget(new QPushButton(QStringLiteral("Clear All")));
    buttons->addStretch(10);
    buttons->addWidget(new QLabel(QStringLiteral("Apply template on selected cameras:")));
    buttons->addWidget(new QPushButton(QStringLiteral("Apply")));
    groupLayout->addLayout(buttons);
    layout->addWidget(group);
}
