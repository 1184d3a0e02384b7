#pragma once
// The template row of the video recording page: record mode, schedule and pre- and
// post-recording, which the page applies to the cameras whose apply box is on. The object is a
// hidden widget that puts its editors into one row it appends to the page's template table and
// reacts to their signals; the table owns the editors.

#include <QString>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTableWidget;

class CVideoRecordModel : public QWidget
{
    Q_OBJECT
public:
    // `name` is the row's caption (the translated "Template->"). Appends the row to `table` and
    // loads the schedules and the defaults.
    CVideoRecordModel(const QString &name, QTableWidget *table);
    ~CVideoRecordModel() override;

    // What the page applies. The schedule is the combo's text as shown (the translated
    // "ALWAYS" for "ALWAYS"); the seconds lie between 3 and 255 also when a field was left
    // empty.
    int mode() const;
    QString schedule() const;
    bool preRecord() const;
    int preSeconds() const;
    bool postRecord() const;
    int postSeconds() const;

    QComboBox *modeEditor() const { return m_mode; }
    QComboBox *scheduleEditor() const { return m_schedule; }
    QCheckBox *preBox() const { return m_preBox; }
    QLineEdit *preEdit() const { return m_preEdit; }
    QCheckBox *postBox() const { return m_postBox; }
    QLineEdit *postEdit() const { return m_postEdit; }

signals:
    // A schedule was changed in the schedule editor: the page reloads itself.
    void upSch();

public slots:
    void stateChange(int index);
    void textCheck();
    // Refills the schedules from the database and sets the defaults: Motion detection, "ALWAYS",
    // both boxes off, 3 seconds each.
    void initInfo();

protected:
    // Which schedule the row shows when its mode becomes Motion detection or Timer recording.
    enum class EventSchedule {
        First, // always the first schedule after "Edit"
        Remembered, // the one chosen last, or the first when the mode was Always or Never
    };
    // The rule has to be known before the load, which already runs through stateChange().
    CVideoRecordModel(const QString &name, QTableWidget *table, EventSchedule rule);

private:
    const EventSchedule m_rule;
    QComboBox *m_mode = nullptr;
    QComboBox *m_schedule = nullptr;
    QCheckBox *m_preBox = nullptr;
    QLineEdit *m_preEdit = nullptr;
    QCheckBox *m_postBox = nullptr;
    QLineEdit *m_postEdit = nullptr;
    QString m_name;
    // The schedule chosen last, shown again after the schedule editor closes.
    QString m_scheduleName;
};
