#pragma once
// The recording paths page of the recording and storage properties dialog ("Recording"): every
// camera with a storage record, or the one camera it was given, with its recording and archiving
// folders, recording stream and retention, edited in place, and a template row whose values "Set"
// copies into the rows whose apply box is on. The page only edits rows in memory; the dialog
// compares them with the database when it saves.
//
// The template's default folders are <data root>/Orvane/Record and <data root>/Orvane/Archives;
// setting them creates them (the path editor tries every path it is given).

#include <QString>
#include <QWidget>

#include <memory>

class CRADelegate;
class CRAModel;
class QComboBox;
class QEditBox;
class QPathEditButton;
class QTableView;
class QTableWidget;

// The template row: a hidden widget that appends one row to the page's template table and keeps
// its editors (the table owns them).
class CRecordAndArchiveModel : public QWidget
{
    Q_OBJECT
public:
    // `name` is the row's caption (the translated "Template->").
    CRecordAndArchiveModel(const QString &name, QTableWidget *table);
    ~CRecordAndArchiveModel() override;

    QPathEditButton *recordPathEditor() const { return m_recordPath; }
    QPathEditButton *archivePathEditor() const { return m_archivePath; }
    QComboBox *streamEditor() const { return m_stream; }
    QEditBox *retentionEditor() const { return m_retention; }

private:
    QString m_name;
    QPathEditButton *m_recordPath;
    QPathEditButton *m_archivePath;
    QComboBox *m_stream;
    QEditBox *m_retention;
};

class CRecordAndArchive : public QWidget
{
    Q_OBJECT
public:
    // An empty `cameraName` lists every camera, otherwise only the first channel of that name.
    explicit CRecordAndArchive(const QString &cameraName, QWidget *parent = nullptr);
    ~CRecordAndArchive() override;

    // Appends a row for each storage record of the channel `key` (none: no row).
    void addCamera(const QString &key, const QString &name);

    CRAModel *model() const { return m_model; }
    QTableView *cameraTable() const { return m_cameraTable; }
    QTableWidget *templateTable() const { return m_templateTable; }
    CRecordAndArchiveModel *templateRow() const { return m_template.get(); }

public slots:
    void SelectSAllItem();
    void ClearSAllItem();
    // Copies the template into every row whose apply box is on. A path that does not fit the
    // storage record is refused with a warning and the rows keep theirs; a retention under one
    // minute (an empty or "0" field) leaves every row's retention as it was.
    void ApplySItem();

private:
    void appendRows(const QString &key, const QString &name);
    void setApplyFlags(bool on);

    std::unique_ptr<CRecordAndArchiveModel> m_template;
    CRAModel *m_model;
    QTableView *m_cameraTable;
    QTableWidget *m_templateTable;
    CRADelegate *m_delegate;
};
