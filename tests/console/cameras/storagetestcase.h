#pragma once
// The frame of the storage dialog's tests: the hardware pages' frame (a fresh database per case on
// SQLite, or on MariaDB for a data tag "mariadb:...", devsim as the recording server, a modal
// responder that must have answered every box) with three cameras, the first two with storage
// records, and the schedules "ALWAYS" and "Night".
//
//   Cam 1  motion detection on the embedded "ALWAYS", main stream, 5 days, pre-recording 5 s
//   Cam 2  timer recording on the embedded "Night", sub stream, 36 hours, post-recording 10 s
//   Cam 3  no storage record

#include "hardwaretestcase.h"

#include "dtrecords.h"
#include "volumetable.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class QTableView;

// Two volumes, / (500 GB, 120 GB free) and /data (2000 GB, 1000 GB free), in place of the
// system's while it lives, so the drive tables show the same rows on every machine.
class TwoVolumes : public VolumeTesting::VolumeTable
{
public:
    TwoVolumes();
};

class StorageTestCase : public HardwareTestCase
{
    Q_OBJECT
protected:
    StorageTestCase();
    // With simulated `devices` beside the recording server (a camera to preview, say) and more
    // passwords that no log line may hold.
    StorageTestCase(const QList<DevSimDevice> &devices, const QStringList &secrets);

    // The channel keys of the three cameras, in order.
    QString cameraKey(int camera) const { return m_keys.value(camera - 1); }
    // The stored schedule of that name, straight from the database.
    DT_SCHEDULES_INFO schedule(const QString &name);
    // The stored storage record of a camera.
    DT_STORAGE_INFO storageOf(int camera);
    // Replaces a camera's stored storage record.
    void storeStorage(const DT_STORAGE_INFO &record);

    // A page row as (camera name, the bytes of its copy of the storage record).
    using Row = QPair<QString, QByteArray>;
    // Puts the list of all storage records out of the cameras' order, with a record no page
    // lists: camera 1's record goes behind camera 2's (deleted and added again) and a record of a
    // channel that does not exist goes between them. Camera 3 keeps having none.
    void shuffleStorage();
    // The rows a page listing `camera` (empty: every camera) shows, read camera by camera as the
    // data layer gives them: the channels in list order, each one's records by its key (104).
    QList<Row> rowsReadPerChannel(const QString &camera = QString());
    // shuffleStorage(), then rowsReadPerChannel(camera); none when the shuffle failed the test.
    QList<Row> shuffledRowsReadPerChannel(const QString &camera);
    // The rows of a test that compares a page with shuffledRowsReadPerChannel: columns "camera"
    // (the camera the page is given, empty for all) and "names" (the rows the page must show),
    // every camera on both engines and, for a page that can be given one camera, a camera whose
    // record moved and one without a record.
    enum class PageCameras { All, AllOrOne };
    static void addRowsOfEachCamera(PageCameras cameras);
    // The camera names of `rows`, in order.
    static QStringList namesOf(const QList<Row> &rows);
    // The rows of a page's model.
    template<typename Model>
    static QList<Row> pageRows(const Model *model)
    {
        QList<Row> rows;
        for (int row = 0; row < model->count(); ++row) {
            const auto *item = model->item(row);
            rows.append({ item->name,
                QByteArray(reinterpret_cast<const char *>(&item->info), sizeof item->info) });
        }
        return rows;
    }
    // The texts a column of a page's model shows, top down.
    template<typename Model>
    static QStringList columnTexts(const Model *model, int column)
    {
        QStringList texts;
        for (int row = 0; row < model->count(); ++row)
            texts << model->data(model->index(row, column)).toString();
        return texts;
    }
    // The widths of a table's first `columns` columns.
    static QList<int> columnWidths(const QTableView *table, int columns);

    // What the paths pages warn of a folder they cannot make or write in.
    static inline const QString PermissionWarning
        = QStringLiteral("You do not have permission to operate this path!");
    // A folder below the data root whose path is exactly `bytes` bytes of UTF-8, made of two-byte
    // characters where it can be, so that it holds fewer characters than bytes.
    static QString pathOfBytes(int bytes);

protected slots:
    void init();
    void cleanup();

protected:
    // True when init() left the case without a database: its set-up failed, or it is a MariaDB
    // row and no server is configured (the row is skipped). A derived init() stops there too.
    static bool setUpSkipped();

private:
    QList<QString> m_keys;
};
