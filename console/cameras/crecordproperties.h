#pragma once
// Page 1 of the camera properties dialog: the camera's recording mode (always, never, or on
// motion detection or a timer under a schedule) and pre- and post-recording with their seconds.
// Choosing "Edit" in the schedule list opens the schedule editor; a change made there reloads the
// page from the database, which drops the page's unsaved choices. The page reads the database
// but never writes it; the dialog takes the edited storage record with getInfo() and saves it.
//
// The seconds fields always end between 3 and 255 (CVRModel's range), however they are left:
// empty, below or above, also when the field loses the focus with a text its validator holds back.

#include "dtrecords.h"

#include <QString>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

class CRecordProperties : public QWidget
{
    Q_OBJECT
public:
    explicit CRecordProperties(QWidget *parent = nullptr);
    ~CRecordProperties() override;

    // Fills the schedule list and loads the storage record of the channel called `cameraName`.
    void showInfo(const QString &cameraName);
    // The storage record as loaded with mode, pre- and post-recording and schedule as edited.
    void getInfo(DT_STORAGE_INFO *out);

    // For tests.
    QRadioButton *alwaysButton() const { return m_always; }
    QRadioButton *neverButton() const { return m_never; }
    QRadioButton *conditionalButton() const { return m_conditional; }
    QRadioButton *motionButton() const { return m_motion; }
    QRadioButton *timerButton() const { return m_timer; }
    QWidget *conditionalGroup() const { return m_conditionalGroup; }
    QComboBox *scheduleBox() const { return m_schedule; }
    QCheckBox *preRecordBox() const { return m_preBox; }
    QLineEdit *preRecordSeconds() const { return m_preSeconds; }
    QCheckBox *postRecordBox() const { return m_postBox; }
    QLineEdit *postRecordSeconds() const { return m_postSeconds; }

public slots:
    void changeEnabled();
    void editSchedules(int index);
    void initInfo();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The mode code of the checked button, or -1 when none is checked.
    int checkedMode() const;
    void selectSchedule(const QString &name);
    static void boundSeconds(QLineEdit *field);

    DT_STORAGE_INFO m_storage {};
    QString m_cameraName;
    QWidget *m_conditionalGroup;
    QRadioButton *m_always;
    QRadioButton *m_never;
    QRadioButton *m_conditional;
    QRadioButton *m_motion;
    QRadioButton *m_timer;
    QComboBox *m_schedule;
    QCheckBox *m_preBox;
    QLineEdit *m_preSeconds;
    QCheckBox *m_postBox;
    QLineEdit *m_postSeconds;
};
