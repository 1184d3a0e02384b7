#pragma once
// The user properties dialog ("User Properties - <name>") for one user account. Until its pages
// are built it only loads the account to title itself; it has the dialog's change signal.

#include <QDialog>

class CUserSet : public QDialog
{
    Q_OBJECT
public:
    // `userKey`: the user record's key, as the user node carries it.
    explicit CUserSet(const QString &userKey, QWidget *parent = nullptr);
    ~CUserSet() override;

signals:
    // The account was changed; the main window rebuilds its tree.
    void dataChange();
};
