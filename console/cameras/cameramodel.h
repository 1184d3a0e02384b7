#pragma once
// The storage page's camera table: one row per camera with its recording mode, schedule,
// retention time and recording and archiving folders, edited in place. The model and its
// delegate never touch the database: the page fills the rows from the storage records, reads them
// back through item() when it saves, and opens the schedule editor when the model asks for it.
//
// Every accepted setData() emits textChanged(): the page marks itself changed on it.

#include "core/rowtablemodel.h"
#include "dtrecords.h"

#include <QItemDelegate>
#include <QString>
#include <QStringList>

#include <memory>

// One camera's row. The storage record is a copy of the one read when the row was built: its key
// names the camera, and its embedded schedule's name is what a row switched to Motion or Timer
// falls back to.
struct CM_Camera_Info
{
    CM_Camera_Info();

    QString name;
    int mode = 0; // DT_RECORD_MODE_*: 0 always, 1 never, 2 motion, 3 timer
    QString schedule; // empty while the mode is 0 or 1; "ALWAYS" shows translated
    int retention = 0; // minutes
    QString recPath;
    QString arcPath;
    DT_STORAGE_INFO info;
};

class CCameraModel : public RowTableModel<CM_Camera_Info>
{
    Q_OBJECT
public:
    // The columns are the header texts: "Camera Name", "Record On", "Schedule",
    // "Retention Time", "Recording Path", "Archiving Path".
    explicit CCameraModel(const QStringList &headers, QObject *parent = nullptr);
    ~CCameraModel() override;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // Only the display role; another role returns false and changes nothing. A new mode 0 or 1
    // empties the schedule; 2 or 3 with no schedule takes the embedded one's name (the
    // translated "ALWAYS" when that is empty or "ALWAYS").
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

signals:
    void textChanged();
    // The schedule editor is wanted for this camera: its name, its row's schedule, channel key and
    // mode.
    void showSchedule(const QString &camera, const QString &schedule, const QString &key, int mode);

public slots:
    // Looks the camera up (the first row of that name) and emits the four-value showSchedule;
    // an unknown name emits nothing.
    void showSchedule(const QString &camera);
};

// Editors of the table: mode and schedule combos, a duration editor for the retention and folder
// editors for both paths. The schedule combo's first entry is the translated "Edit": choosing it
// asks for the schedule editor of the row's camera and writes nothing into the row. A retention
// that is empty or under one minute and a path too long for the record never reach the row: the
// cell keeps its earlier value.
class CCameraDelegate : public QItemDelegate
{
    Q_OBJECT
public:
    explicit CCameraDelegate(QObject *parent = nullptr);
    ~CCameraDelegate() override;

    // "Edit" first, then every schedule name ("ALWAYS" translated).
    void setScheduleList(const QStringList &list);
    QStringList scheduleList() const;
    // The camera of the row whose editor was filled last.
    QString cameraName() const;
    // The schedule combo's text at its last change.
    QString lastSchedule() const;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(
        QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override;

signals:
    // The user chose "Edit" in the schedule combo of this camera's row.
    void showSchedule(const QString &camera);

public slots:
    void stateChange(int index);
    // Reads the schedule list again from the database.
    void initInfo();
    void setchnName(const QString &name);

private:
    QStringList m_schedules;
    // Mutable: setEditorData is const and makes its row's camera the current one.
    mutable QString m_camera;
    QString m_lastSchedule;
};
