#pragma once
// The storage page: every camera's (or one camera's) recording settings in an editable table, the
// usage of the machine's drives with a pie chart, and the daily archiving times at which the
// recording server moves recordings from the recording path to the archiving path.
//
// Edits are collected until the unsaved-changes bar's "Yes" or until the main window leaves the
// page (saveInfo). The save writes only the storage records that differ from the rows, then
// replaces the archiving times: the new times are added first and the old ones deleted only once
// the add reached the database, so that a failed write neither loses nor doubles a time. A failed
// database write is reported; a failed push restarts the recording server.
//
// The main window calls showInfo/saveInfo; they are virtual so that a test can put a recording page
// in this page's place.

#include <QString>
#include <QWidget>

#include <memory>

class CCameraDelegate;
class CCameraModel;
class CDeviceOperation;
class CGaldris;
class CSaveTip;
class QLabel;
class QModelIndex;
class QPushButton;
class QTableView;
class QTableWidget;
class QTableWidgetItem;
class QTimeEdit;

class CCameraStorageInfo : public QWidget
{
    Q_OBJECT
public:
    // The page can hold at most this many archiving times, at least this far apart.
    static constexpr int MaxArchiveTimes = 5;
    static constexpr int MinArchiveIntervalMs = 3 * 60 * 60 * 1000;

    explicit CCameraStorageInfo(QWidget *parent = nullptr);
    ~CCameraStorageInfo() override;

    // Remembers the channel name (empty for all channels) and reloads the page.
    virtual void showInfo(const QString &name);
    // Hides the unsaved-changes bar and writes the page's unsaved changes, asking first when its
    // ask flag is set. The argument is not read.
    virtual void saveInfo(bool section);

    // Refills the camera table with the named camera (every camera for an empty name), then the
    // archiving times.
    void loadCameras(const QString &channelName);
    // Refills the archiving-times table from the database.
    void loadArchives();

    // Read-only views for tests and the main window.
    QTableView *cameraTable() const { return m_cameraTable; }
    CCameraModel *cameraModel() const { return m_model; }
    CCameraDelegate *cameraDelegate() const { return m_delegate; }
    QTableWidget *driveTable() const { return m_driveTable; }
    QTableWidget *archiveTable() const { return m_archiveTable; }
    QLabel *pieLabel() const { return m_pie; }
    QTimeEdit *timeEdit() const { return m_timeEdit; }
    QPushButton *addButton() const { return m_add; }
    QPushButton *deleteButton() const { return m_delete; }
    CSaveTip *saveTip() const { return m_saveTip; }
    CGaldris *scheduleEditor() const { return m_galdris.get(); }
    bool isChanged() const { return m_changed; }
    bool asksBeforeSave() const { return m_ask; }
    bool showsAllCameras() const { return m_allCameras; }

public slots:
    void showPropertiesSet(const QModelIndex &index);
    void setPieview(QTableWidgetItem *current, QTableWidgetItem *previous);
    void addArchive();
    void delArchive();
    void dataIsChange();
    void showSchedule(const QString &cameraName, const QString &scheduleName,
        const QString &channelKey, int recordMode);
    void initInfo();
    void saveConfig(bool yes);

private:
    void markChanged();
    void appendArchiveRow(const QString &time);
    // Fills the drive table once and draws the first drive's pie.
    void loadDrives();
    // Writes the storage records whose rows differ; the configuration service's result, 0 when
    // nothing was to be written.
    int saveStorage(CDeviceOperation &operation);
    // Stores the table's times with fresh keys in place of the stored ones.
    void replaceArchives(CDeviceOperation &operation, int &addResult, int &deleteResult);

    CSaveTip *m_saveTip = nullptr;
    bool m_ask = false;
    QString m_channelName;
    // The last schedule editor opened, kept until the next one replaces it.
    std::unique_ptr<CGaldris> m_galdris;
    bool m_allCameras = false;
    bool m_changed = false;
    QTableView *m_cameraTable = nullptr;
    CCameraModel *m_model = nullptr;
    CCameraDelegate *m_delegate = nullptr;
    QTableWidget *m_driveTable = nullptr;
    QTableWidget *m_archiveTable = nullptr;
    QLabel *m_pie = nullptr;
    QTimeEdit *m_timeEdit = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_delete = nullptr;
};
