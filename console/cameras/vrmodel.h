#pragma once
// The per-camera recording table: one row per camera with its recording mode, schedule and pre-
// and post-recording. The model and its delegate never touch the database: the pages fill the
// rows from the storage records and write them back when they save.
//
// setData() emits no change signal: the view repaints the edited cell itself, and the pages call
// refresh() after changing rows directly.

#include "core/rowtablemodel.h"
#include "dtrecords.h"

#include <QString>
#include <QStringList>
#include <QStyledItemDelegate>

class QComboBox;

#include <memory>
#include <vector>

// One camera's row. The storage record is a copy of the one read when the row was built; its
// embedded schedule's name is what a row switched to Motion or Timer falls back to.
struct VR_Camera_Info
{
    VR_Camera_Info();

    bool apply = false; // apply the template to this row (column 0)
    QString name;
    int mode = 1; // DT_RECORD_MODE_*: 0 always, 1 never, 2 motion, 3 timer
    QString schedule; // empty while the mode is 0 or 1; "ALWAYS" shows translated
    bool preRecord = false;
    int preSeconds = 3;
    bool postRecord = false;
    int postSeconds = 3;
    DT_STORAGE_INFO info;
};

class CVRModel : public RowTableModel<VR_Camera_Info>
{
    Q_OBJECT
public:
    // Pre- and post-recording seconds lie between these.
    static constexpr int MinSeconds = 3;
    static constexpr int MaxSeconds = 255;

    // The columns are the header texts: "Apply\nTemplate", "Camera Name", "Record on",
    // "Schedule", "Pre-\nrecording", "Second(s)", "Post-\nrecording", "Second(s)".
    explicit CVRModel(const QStringList &headers, QObject *parent = nullptr);
    ~CVRModel() override;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // Columns 0, 4, 6 take only the check state, the others only the display role. A new mode
    // 0 or 1 empties the schedule; 2 or 3 with no schedule takes the embedded one's name (the
    // translated "ALWAYS" when that is empty or "ALWAYS").
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    static QString modeText(int mode);
    // A row's schedule after its mode became `mode`: none for 0 and 1; for 2 and 3 the row's
    // `schedule`, or when that is empty the name embedded in `info` (the translated "ALWAYS"
    // when that is empty or "ALWAYS"). Other modes keep `schedule`.
    static QString scheduleForMode(int mode, const QString &schedule, const DT_STORAGE_INFO &info);
    // Whether a mode text (as modeText() gives it) records on motion or on a timer: only then
    // do the schedule and pre- and post-recording count.
    static bool recordsOnEvents(const QString &modeText);
    // Seconds typed into an editor: below MinSeconds (also empty or not a number) give
    // MinSeconds, above MaxSeconds give MaxSeconds.
    static int secondsFromText(const QString &text);
};

// Editors of the table: mode and schedule combos and the seconds fields. The schedule combo's
// first entry is the translated "Edit": choosing it asks the page to open the schedule editor
// for the row's camera and writes nothing into the row.
class CVRDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit CVRDelegate(QObject *parent = nullptr);
    ~CVRDelegate() override;

    // "Edit" first, then every schedule name ("ALWAYS" translated).
    void setScheduleList(const QStringList &list);
    QStringList scheduleList() const;

    // The editors the camera tables' mode and schedule columns share. The mode combo's item index
    // is the mode code. The schedule combo holds `schedules` and is filled before its owner
    // connects to it: adding "Edit" to the empty combo makes it current, which must not ask for
    // the schedule editor.
    static QComboBox *modeEditor(QWidget *parent);
    static QComboBox *scheduleEditor(QWidget *parent, const QStringList &schedules);
    // The item of a schedule combo named `schedule`, or -1. "Edit" (item 0) is never a
    // schedule, even when a schedule has that name.
    static int scheduleItem(const QComboBox *combo, const QString &schedule);
    // The mode combo shows the mode text `text`; nothing for a text that is no mode.
    static void showMode(QWidget *editor, const QString &text);
    // Writes the mode combo's index, or the schedule combo's text unless "Edit" is current (it
    // opens the schedule editor and is not a schedule), into the cell (display role).
    static void commitMode(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index);
    static void commitSchedule(
        QWidget *editor, QAbstractItemModel *model, const QModelIndex &index);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(
        QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override;
    // A mouse release on column 0 toggles it; on 4 and 6 only while the row records on motion
    // or timer.
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
        const QModelIndex &index) override;

signals:
    // The user chose "Edit" in the schedule combo of this camera's row.
    void showSchedule(const QString &camera);

public slots:
    void stateChange(int index);

private:
    QStringList m_schedules;
    // The camera of the row whose editor was filled last. Mutable: setEditorData is const.
    mutable QString m_camera;
};
