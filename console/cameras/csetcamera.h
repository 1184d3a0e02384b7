#pragma once
// The video and recording wizard ("Configure Video and Recording"): a header page, the camera page
// with its live preview, the recording page and the paths page. Each page is built from the
// database when Next enters it and destroyed when Back leaves it, so Back drops that page's edits
// and keeps those of the pages before it.
//
// Finish writes the storage record of every row of the paths page, changed or not, in one call of
// the configuration service. Each record starts from the copy the paths page read; the recording
// settings come from the first recording row of the same camera name, the embedded schedule from
// the schedule list read at Finish. A failed write is reported before the dialog closes; the
// wizard restarts no service. Cancel, Escape and the window frame write nothing.

#include <QDialog>

class CCameraInfo;
class CRecordSet;
class CStorageInfo;
class CTextInfo;
class QPushButton;
class QStackedWidget;

class CSetCamera : public QDialog
{
    Q_OBJECT
public:
    explicit CSetCamera(QWidget *parent = nullptr);
    ~CSetCamera() override;

    // The pages while they exist (null otherwise), for the pages' owners and tests.
    CCameraInfo *cameraPage() const { return m_camera; }
    CStorageInfo *recordingPage() const { return m_recording; }
    CRecordSet *pathsPage() const { return m_paths; }

signals:
    // Sent as the dialog closes when Finish ran or the camera properties dialog reported a change
    // (a camera renamed or disabled): the main window rebuilds its device tree.
    void dataChange();

private slots:
    // Back, Next (Finish on the paths page) and Cancel, told apart by the sender.
    void onBtnClick();

private:
    void next();
    void back();
    // Finish: writes the paths page's rows with the recording page's settings, then closes.
    void setStorage();

    CTextInfo *m_header;
    CCameraInfo *m_camera = nullptr;
    CStorageInfo *m_recording = nullptr;
    CRecordSet *m_paths = nullptr;
    QStackedWidget *m_pages;
    QPushButton *m_back;
    QPushButton *m_next;
    QPushButton *m_cancel;
    bool m_changed = false;
};
