#pragma once
// The one editable row of the camera settings page: record mode, schedule, retention and the
// recording and archiving paths of one camera. The object is a hidden widget without parent
// that appends the row to the page's table, loads it from the camera's storage record and keeps
// the mode and schedule editors consistent. It never writes the database: the page reads the
// editors back from the table's cells when it saves. The table owns the editors.

#include <QString>
#include <QWidget>

class QComboBox;
class QEditBox;
class QPathEditButton;
class QTableWidget;

class CCameraStorageModel : public QWidget
{
    Q_OBJECT
public:
    enum Column {
        NameColumn = 0,
        ModeColumn,
        ScheduleColumn,
        RetentionColumn,
        RecordPathColumn,
        ArchivePathColumn,
        ColumnCount
    };

    // Appends the row for the camera `channelKey` / `cameraName` to `table` and loads it.
    CCameraStorageModel(const QString &channelKey, const QString &cameraName, QTableWidget *table);
    ~CCameraStorageModel() override;

    QString channelKey() const { return m_channelKey; }
    QString cameraName() const { return m_cameraName; }
    // The schedule the combo returns to after the schedule editor closes.
    QString lastSchedule() const { return m_lastSchedule; }

    QComboBox *modeEditor() const { return m_mode; }
    QComboBox *scheduleEditor() const { return m_schedule; }
    QEditBox *retentionEditor() const { return m_retention; }
    QPathEditButton *recordPathEditor() const { return m_recordPath; }
    QPathEditButton *archivePathEditor() const { return m_archivePath; }

signals:
    // Any edit of the row, including the row's own schedule handling; the text is empty for
    // the combos.
    void textChanged(const QString &text);

public slots:
    void stateChange(int index);
    // Refills the schedules and loads the camera's stored values into the editors.
    void initInfo();

private:
    int findSchedule(const QString &name) const;

    QComboBox *m_mode = nullptr;
    QComboBox *m_schedule = nullptr;
    QEditBox *m_retention = nullptr;
    QPathEditButton *m_recordPath = nullptr;
    QPathEditButton *m_archivePath = nullptr;
    QString m_channelKey;
    QString m_cameraName;
    QString m_lastSchedule;
};
