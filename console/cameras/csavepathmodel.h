#pragma once
// The template row of the wizard's paths page: a hidden widget that appends one row to the page's
// six-column template table and keeps the row's editors (the table owns them). It builds the same
// row as the storage dialog's template (CRecordAndArchiveModel) and keeps the row's key, which is
// empty for a template.
//
// Setting the default folders creates them below the data root: a folder that cannot be made or
// written is refused by its path editor with a warning, and that editor stays empty.

#include "crecordandarchive.h"

#include <QString>
#include <QWidget>

class QComboBox;
class QEditBox;
class QPathEditButton;
class QTableWidget;

class CSavePathModel : public QWidget
{
    Q_OBJECT
public:
    // `name` is the row's caption (the translated "Template->").
    CSavePathModel(
        const QString &key, const QString &name, QTableWidget *table, QWidget *parent = nullptr);
    ~CSavePathModel() override;

    QString key() const { return m_key; }
    QString name() const { return m_name; }
    QPathEditButton *recordPathEditor() const { return m_editors.recordPath; }
    QPathEditButton *archivePathEditor() const { return m_editors.archivePath; }
    QComboBox *streamEditor() const { return m_editors.stream; }
    QEditBox *retentionEditor() const { return m_editors.retention; }
    const CRecordAndArchiveModel::Editors &editors() const { return m_editors; }

private:
    QString m_key;
    QString m_name;
    CRecordAndArchiveModel::Editors m_editors;
};
