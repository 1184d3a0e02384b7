#pragma once
// The add-users wizard ("Add New Users"). Until its pages are built it is an empty modal dialog
// with the wizard's constructor and change signal, so that the commands that run it work.

#include <QDialog>

class CAddUser : public QDialog
{
    Q_OBJECT
public:
    explicit CAddUser(QWidget *parent = nullptr);
    ~CAddUser() override;

signals:
    // Accounts were created or deleted; the main window rebuilds its tree.
    void dataChange();
};
