#pragma once
// The user properties dialog ("User Properties - <name>") for one user account: a page tree with
// the account's name, type and password (CUserBasicInfo) and its access flags (CUserAccess). OK
// writes the account back; Cancel, Escape and the window frame write nothing.
//
// The dialog applies the visibility rule itself: a key the logged-in user may not see loads as an
// unknown key does (empty fields), and its OK is refused.

#include "dtrecords.h"

#include <QDialog>

class CUserAccess;
class CUserBasicInfo;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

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

private slots:
    // OK: checks the form, then writes the account.
    void setInfo();
    void showSelItem(QTreeWidgetItem *current, QTreeWidgetItem *previous);

private:
    DT_USER_INFO m_user {};
    // The key named an account the logged-in user may not see.
    bool m_denied = false;
    CUserBasicInfo *m_basic;
    CUserAccess *m_access;
    QTreeWidget *m_tree;
    QStackedWidget *m_pages;
};
