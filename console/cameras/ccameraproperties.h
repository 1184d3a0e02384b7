#pragma once
// The camera properties dialog ("Camera Properties") for one camera, named by its unique name: the
// General settings page with a live preview, the Recording settings page and the Recording and
// Archiving Paths page, chosen from a tree. OK writes the storage record and then the device with
// the edited channel (each through the configuration service: database, then a push to the
// recording server), reports failures, restarts the recording server after a failed push, emits
// dataChange() and closes. Cancel writes nothing and emits nothing.
//
// The preview runs only while the General page is shown, and stops with the dialog.

#include <QDialog>
#include <QString>

class CGeneral;
class CRecordProperties;
class CRAPathSet;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

class CCameraProperties : public QDialog
{
    Q_OBJECT
public:
    explicit CCameraProperties(const QString &cameraName, QWidget *parent = nullptr);
    ~CCameraProperties() override;

    CGeneral *generalPage() const { return m_general; }
    CRecordProperties *recordingPage() const { return m_recording; }
    CRAPathSet *pathsPage() const { return m_paths; }
    QTreeWidget *pageTree() const { return m_tree; }
    QStackedWidget *pageStack() const { return m_pages; }

signals:
    // After every save attempt, whatever its outcome.
    void dataChange();

public slots:
    void showSelectItem(QTreeWidgetItem *current, QTreeWidgetItem *previous);
    // OK: writes the three pages and closes.
    void setInfo();

private:
    QString m_cameraName;
    CGeneral *m_general;
    CRecordProperties *m_recording;
    CRAPathSet *m_paths;
    QTreeWidget *m_tree;
    QStackedWidget *m_pages;
};
