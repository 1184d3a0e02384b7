#pragma once
// Page 2 of the camera properties dialog, "Recording and Archiving Paths": the camera's recording
// and archiving folders, its retention as a number with the unit day, hour or minute, a folder
// picker for each path and two buttons that delete the camera's folder of recordings or of
// archives from the disk at once (after a confirmation, independently of OK or Cancel).
//
// The page reads the database but never writes it; the dialog collects the edited storage record
// with getInfo. A deletion touches only <path field>/<channel key>: the field must hold an absolute
// path and the key must be one plain path element, symbolic links are removed as links and never
// followed, and hidden files go with the rest.

#include "dtrecords.h"

#include <QString>
#include <QWidget>

class QComboBox;
class QEvent;
class QLineEdit;
class QPushButton;

class CRAPathSet : public QWidget
{
    Q_OBJECT
public:
    // The retention units, as the unit box lists them.
    enum Unit { Day = 0, Hour = 1, Minute = 2 };

    explicit CRAPathSet(QWidget *parent = nullptr);
    ~CRAPathSet() override;

    // Loads the first channel named `cameraName` and its storage record. No such camera or no
    // record: empty fields and a zero-filled record.
    void showInfo(const QString &cameraName);
    // The loaded record with the paths and the retention as edited. A retention outside the unit's
    // range (an empty field, 0, above the maximum) is brought into 1 to the unit's maximum.
    void getInfo(DT_STORAGE_INFO *out) const;

    // Deletes `path` with everything in it, hidden files included, without following a symbolic
    // link: a link (also `path` itself) is removed as a link, its target untouched. True when
    // `path` is gone afterwards; false when it did not exist or something in it could not be
    // removed (everything else removable is gone).
    static bool deleteFolder(const QString &path);
    // The folder "<field>/<key>" that a delete button removes, or an empty string when the field is
    // not an absolute path or the key is not one plain path element.
    static QString cameraFolder(const QString &field, const QString &key);
    // The largest unit `minutes` is a whole number of, and that number.
    static Unit unitFor(int minutes, int *number);
    static int maximumFor(int unit);

    QLineEdit *recordPathEdit() const { return m_recordPath; }
    QLineEdit *archivePathEdit() const { return m_archivePath; }
    QLineEdit *retentionEdit() const { return m_retention; }
    QComboBox *unitBox() const { return m_unit; }
    QPushButton *recordFolderButton() const { return m_recordFolder; }
    QPushButton *deleteRecordButton() const { return m_deleteRecord; }
    QPushButton *archiveFolderButton() const { return m_archiveFolder; }
    QPushButton *deleteArchiveButton() const { return m_deleteArchive; }

public slots:
    void btnClicked();
    // A unit was chosen: its validator, and a number above its maximum becomes the maximum.
    void lengthChange(int unit);
    // A number of 0 or less becomes "1".
    void textCheck(const QString &text);
    void textCheck();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void choosePath(QLineEdit *field);
    void deleteCameraFolder(QLineEdit *field, const QString &caption, const QString &failure);
    // Sets `field` to `path` unless its UTF-8 form does not fit the storage record.
    void setPath(QLineEdit *field, const QString &path);
    int retentionMinutes() const;

    DT_STORAGE_INFO m_storage {};
    QLineEdit *m_recordPath;
    QLineEdit *m_archivePath;
    QLineEdit *m_retention;
    QComboBox *m_unit;
    QPushButton *m_recordFolder;
    QPushButton *m_deleteRecord;
    QPushButton *m_archiveFolder;
    QPushButton *m_deleteArchive;
    // The last path each field accepted, given back when an over-long one is typed.
    QString m_lastRecordPath;
    QString m_lastArchivePath;
};
