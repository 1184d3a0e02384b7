#pragma once
// The recording page of the video and recording wizard: every camera's storage records, one row
// each, with record mode, schedule and pre- and post-recording edited in place, and a template
// row whose values "Apply" copies into the rows whose apply box is on. The page only edits rows
// in memory; the wizard's Finish reads them from model() and writes them. Each row keeps its
// storage record as read, byte for byte.
//
// The wizard builds the page when it is entered and destroys it when it is left backwards, so
// every construction reads the database. Choosing "Edit" in a camera row opens the schedule
// editor for that camera without waiting for it; when that editor or the template's reports a
// changed schedule, the page reads everything again: unsaved edits of the rows are lost and the
// template returns to its defaults. The editors opened here live until the page dies.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

class CGaldris;
class CStorageModel;
class CVRDelegate;
class CVRModel;
class QTableView;
class QTableWidget;

class CStorageInfo : public QWidget
{
    Q_OBJECT
public:
    explicit CStorageInfo(QWidget *parent = nullptr);
    ~CStorageInfo() override;

    CVRModel *model() const { return m_model; }
    QTableView *cameraTable() const { return m_cameraTable; }
    QTableWidget *templateTable() const { return m_templateTable; }
    CStorageModel *templateRow() const { return m_template.get(); }
    CVRDelegate *delegate() const { return m_delegate; }
    // The schedule editor opened last from a camera row, while it exists.
    CGaldris *lastScheduleEditor() const;

public slots:
    void SelectSAllItem();
    void ClearSAllItem();
    void ApplySItem();
    // Opens the schedule editor for the camera's first row; a name no row carries opens nothing.
    void showSchedule(const QString &camera);
    // After a schedule change: the schedule lists, the template's defaults and every row again.
    void initInfo();

private:
    CVRModel *m_model;
    CVRDelegate *m_delegate;
    QTableWidget *m_templateTable = nullptr;
    QTableView *m_cameraTable = nullptr;
    std::unique_ptr<CStorageModel> m_template;
    QPointer<CGaldris> m_lastEditor;
};
