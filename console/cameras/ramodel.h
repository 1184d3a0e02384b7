#pragma once
// The per-camera path and retention table: one row per camera with its recording and archiving
// folders, its recording stream and how long recordings are kept. The model and its delegate
// never touch the database: the pages fill the rows from the storage records, change them
// directly for their template functions and write them back when they save.
//
// setData() emits no change signal: the view repaints the edited cell itself, and the pages call
// refresh() after changing rows directly.

#include "core/rowtablemodel.h"
#include "dtrecords.h"

#include <QString>
#include <QStringList>
#include <QStyledItemDelegate>

#include <memory>
#include <vector>

class QWidget;

// One camera's row. The storage record is the one read from the database (zero-filled when
// none); the save writes the edited values into a copy of it.
struct RA_Camera_Info
{
    RA_Camera_Info();

    bool checked = false; // apply the template to this row (column 0)
    QString name;
    QString recPath;
    QString arcPath;
    int stream = 0; // 0 main, 1 sub, 2 third
    int retention = 0; // minutes
    DT_STORAGE_INFO info;
};

class CRAModel : public RowTableModel<RA_Camera_Info>
{
    Q_OBJECT
public:
    // A path field of the storage record holds at most this many bytes of UTF-8 and its NUL.
    static constexpr int MaxPathBytes = 255;

    // The columns are the header texts: "Apply\nTemplate", "Camera", "Recording Path",
    // "Archiving Path", "Recording stream", "Retention Time".
    explicit CRAModel(const QStringList &headers, QObject *parent = nullptr);
    ~CRAModel() override;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // Column 0 takes only the check state (set when the value is Qt::Checked), 1 to 5 only the
    // display role. A role the column does not take returns false and changes nothing.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // Retention in the largest whole unit: "5 Day", "36 Hour", "90 Minute".
    static QString retentionText(int minutes);
    // The minutes of a retention text as retentionText() writes it.
    static int retentionMinutes(const QString &text);
    // Whether the text of a duration editor is a retention a row may take: a whole number of at
    // least one minute. An empty field or "0" is not.
    static bool retentionAccepted(const QString &minutes, int *value = nullptr);
    // Whether a path fits the record's path field whole. When it does not, a warning is shown
    // over `parent` (the caller keeps the row's earlier path: a cut path would be another folder).
    static bool pathAccepted(QWidget *parent, const QString &path);
    static QString streamText(int stream);
};

// Editors of the table: folder editors for both paths, a stream combo and a duration editor for
// the retention. An overlong path or a retention under one minute never reaches the row: the
// cell keeps its earlier value.
class CRADelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit CRADelegate(QObject *parent = nullptr);
    ~CRADelegate() override;

    // What the camera tables' folder and retention cells share: a folder editor or duration
    // editor writes its value into the cell (display role) unless the row may not take it.
    static void commitPath(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index);
    static void commitRetention(
        QWidget *editor, QAbstractItemModel *model, const QModelIndex &index);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(
        QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override;
    // A mouse release on column 0 toggles its check box; every other event is left alone.
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
        const QModelIndex &index) override;
};
