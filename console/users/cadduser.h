#pragma once
// The add-users wizard ("Add New Users"): a header page, then the user list editor, in which
// accounts are created and deleted at once. The wizard writes nothing itself; Finish and Cancel
// report that accounts may have changed. Escape and the window frame end it without that report.

#include <QDialog>

class CTextInfo;
class CUserEdit;
class QPushButton;
class QStackedWidget;

class CAddUser : public QDialog
{
    Q_OBJECT
public:
    explicit CAddUser(QWidget *parent = nullptr);
    ~CAddUser() override;

signals:
    // Accounts were created or deleted; the main window rebuilds its tree.
    void dataChange();

private slots:
    // Back, Next (Finish on the last page) and Cancel, told apart by the sender.
    void onBtnClick();

private:
    QStackedWidget *m_pages;
    CTextInfo *m_header;
    CUserEdit *m_editor;
    QPushButton *m_back;
    QPushButton *m_next;
    QPushButton *m_cancel;
};
