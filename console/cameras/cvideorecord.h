#pragma once
// The video recording page of the recording and storage properties dialog: every camera with a
// storage record, or the one camera it was given, with its record mode, schedule and pre- and
// post-recording, edited in place, and a template row whose values "Set" copies into the rows
// whose apply box is on. The page only edits rows in memory; the dialog compares them with the
// database when it saves.
//
// Choosing "Edit" in a row's schedule opens the schedule editor for that camera without waiting
// for it. When any schedule editor opened here reports a change, the page reads everything again:
// unsaved edits of the rows are lost and the template returns to its defaults.

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <vector>

class CGaldris;
class CVRDelegate;
class CVRModel;
class StorageByChannel;
class CVideoRecordModel;
class QTableView;
class QTableWidget;
struct VR_Camera_Info;

class CVideoRecord : public QWidget
{
    Q_OBJECT
public:
    // An empty `cameraName` lists every camera, otherwise only the first channel of that name.
    explicit CVideoRecord(const QString &cameraName, QWidget *parent = nullptr);
    ~CVideoRecord() override;

    // Appends a row for each storage record of the channel `key` (none: no row).
    void addCamera(const QString &key, const QString &name);

    // The translated "Edit", then every stored schedule's name ("ALWAYS" translated).
    static QStringList scheduleList();

    // What the wizard's recording page shares with this one.
    using Rows = std::vector<std::unique_ptr<VR_Camera_Info>>;
    // Replaces the model's rows, through one model reset, by those of every channel (or of the
    // first channel named `cameraName` when that is not empty) in the data layer's order.
    static void fillRows(CVRModel *model, const QString &cameraName);
    // Appends a row to `rows` for each storage record of the channel `key` in `storage`.
    static void readRows(
        Rows &rows, const StorageByChannel &storage, const QString &key, const QString &name);
    // Sets every row's apply box; the model is reset.
    static void setApplyFlags(CVRModel *model, bool on);
    // Copies the template's values into every row whose apply box is on, then resets the model;
    // the seconds are taken within 3..255 whatever the fields hold.
    static void applyTemplate(CVRModel *model, const CVideoRecordModel &row);
    // The schedule editor for the first row named `camera`, a modal child of `page` not shown
    // yet; null when no row carries that name.
    static CGaldris *newScheduleEditor(const CVRModel *model, const QString &camera, QWidget *page);

    CVRModel *model() const { return m_model; }
    QTableView *cameraTable() const { return m_cameraTable; }
    QTableWidget *templateTable() const { return m_templateTable; }
    CVideoRecordModel *templateRow() const { return m_template.get(); }
    CVRDelegate *delegate() const { return m_delegate; }
    // The schedule editor opened last from a camera row, while it exists.
    CGaldris *lastScheduleEditor() const;

public slots:
    void SelectSAllItem();
    void ClearSAllItem();
    void ApplySItem();
    // Opens the schedule editor for the camera's row; a name no row carries opens nothing.
    void showSchedule(const QString &camera);
    // After a schedule change: the schedule lists, the template's defaults and every row again.
    void initInfo();

private:
    std::unique_ptr<CVideoRecordModel> m_template;
    CVRModel *m_model;
    QTableView *m_cameraTable;
    QString m_cameraName;
    QPointer<CGaldris> m_lastEditor;
    CVRDelegate *m_delegate;
    QTableWidget *m_templateTable;
};
