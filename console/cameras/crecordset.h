#pragma once
// The wizard's paths page: every camera's storage records, one row each, with recording and
// archiving folders, recording stream and retention, edited in place, and a template row whose
// values "Apply" copies into the rows whose apply box is on. The page only edits rows in memory;
// the wizard's Finish writes one storage record per row, starting from the row's copy of the
// record as read here.
//
// The page is built from the database when the wizard enters it and lives until the wizard
// leaves it backwards or closes.

#include <QWidget>

#include <memory>

class CRADelegate;
class CRAModel;
class CSavePathModel;
class QTableView;
class QTableWidget;

class CRecordSet : public QWidget
{
    Q_OBJECT
public:
    explicit CRecordSet(QWidget *parent = nullptr);
    ~CRecordSet() override;

    CRAModel *model() const { return m_model.get(); }
    QTableView *cameraTable() const { return m_cameraTable; }
    QTableWidget *templateTable() const { return m_templateTable; }
    CSavePathModel *templateRow() const { return m_template.get(); }

public slots:
    void SelectSAllItem();
    void ClearSAllItem();
    // Copies the template into every row whose apply box is on. An empty or overlong template
    // path, or a retention under one minute, is not copied: the rows keep theirs.
    void ApplySItem();

private:
    // The model, template row and delegate have no parent widget: the page owns them. The
    // tables come after them so that the views are gone before what they show.
    std::unique_ptr<CRAModel> m_model;
    std::unique_ptr<CRADelegate> m_delegate;
    std::unique_ptr<CSavePathModel> m_template;
    QTableView *m_cameraTable = nullptr;
    QTableWidget *m_templateTable = nullptr;
};
