#pragma once
// The recording and storage properties dialog ("Recording and Storage Properties"): the recording
// paths page, the video recording page and the drive usage page, chosen from a tree. It shows
// every camera, or only the one whose name it was given.
//
// OK compares each stored storage record with the camera's rows on both pages and writes only the
// records that differ, in one call of the configuration service (database, then a push to the
// recording server), in the order the database lists them. Every byte the pages do not show is
// written back as read. A failed database write is reported and nothing reaches the server; a
// failed push is reported and the recording server is restarted. The dialog closes after OK in
// every case; Cancel writes nothing.

#include <QDialog>
#include <QString>

class CHardInfo;
class CRecordAndArchive;
class CVideoRecord;
class QPushButton;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

class CAllStorageSet : public QDialog
{
    Q_OBJECT
public:
    // An empty `cameraName` shows every camera.
    explicit CAllStorageSet(const QString &cameraName, QWidget *parent = nullptr);
    ~CAllStorageSet() override;

    CRecordAndArchive *pathsPage() const { return m_paths; }
    CVideoRecord *recordingPage() const { return m_recording; }
    CHardInfo *drivesPage() const { return m_drives; }

public slots:
    // OK: writes the changed cameras and closes.
    void setStorage();
    void showSelItem(QTreeWidgetItem *current, QTreeWidgetItem *previous);

private:
    CRecordAndArchive *m_paths;
    CVideoRecord *m_recording;
    CHardInfo *m_drives;
    QString m_cameraName;
    QTreeWidget *m_tree;
    QStackedWidget *m_pages;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};
