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
class StorageByChannel;

// The template row: a hidden widget that appends one row to the page's template table and keeps
// its editors (the table owns them).
class CRecordAndArchiveModel : public QWidget
{
    Q_OBJECT
public:
    // The editors of a template row, owned by its table.
    struct Editors
    {
        QPathEditButton *recordPath = nullptr;
        QPathEditButton *archivePath = nullptr;
        QComboBox *stream = nullptr;
        QEditBox *retention = nullptr;
    };

    // `name` is the row's caption (the translated "Template->").
    CRecordAndArchiveModel(const QString &name, QTableWidget *table);
    ~CRecordAndArchiveModel() override;

    // Appends a template row captioned `name` to `table` and fills it: the default folders (which
    // this creates), the main stream and 7200 minutes.
    static Editors appendRow(QTableWidget *table, const QString &name);

    QPathEditButton *recordPathEditor() const { return m_editors.recordPath; }
    QPathEditButton *archivePathEditor() const { return m_editors.archivePath; }
    QComboBox *streamEditor() const { return m_editors.stream; }
    QEditBox *retentionEditor() const { return m_editors.retention; }
    const Editors &editors() const { return m_editors; }

private:
    QString m_name;
    Editors m_editors;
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

    // What every path and retention page does with its rows. appendRows() appends, apply box off,
    // a row per storage record of the channel `key` with a copy of the record, and leaves the
    // model's reset to the caller, who fills all rows first; the records come from `storage`.
    static void appendRows(
        CRAModel *model, const StorageByChannel &storage, const QString &key, const QString &name);
    static void setApplyFlags(CRAModel *model, bool on);
    // Copies the template's values into every row whose apply box is on. An empty path (the
    // template's default folder could not be made) or one that does not fit the storage record
    // is not copied, the latter with a warning over `parent`; a retention under one minute (an
    // empty or "0" field) is not copied either: each row keeps its own.
    static void applyTemplate(
        QWidget *parent, CRAModel *model, const CRecordAndArchiveModel::Editors &source);

    CRAModel *model() const { return m_model; }
    QTableView *cameraTable() const { return m_cameraTable; }
    QTableWidget *templateTable() const { return m_templateTable; }
    CRecordAndArchiveModel *templateRow() const { return m_template.get(); }

public slots:
    void SelectSAllItem();
    void ClearSAllItem();
    // Copies the template into every row whose apply box is on (see applyTemplate).
    void ApplySItem();

private:
    std::unique_ptr<CRecordAndArchiveModel> m_template;
    CRAModel *m_model;
    QTableView *m_cameraTable;
    QTableWidget *m_templateTable;
    CRADelegate *m_delegate;
};
