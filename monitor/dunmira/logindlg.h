#pragma once
// The monitor client's login: a frameless dialog with its own title bar (the style sheet draws
// it), a user name and a password, checked with CSystemInfo::VerifyUser when Connect is pressed.
//
// It always asks for the password. The name field starts with the name it is given, except for
// "" and the restart markers "user_restart" and "crash_restart", which are not user names: a
// restarted client starts with an empty dialog. Every user type may log in.
//
// A check that fails keeps the dialog open and says why in the dialog itself (no message box);
// the password field is emptied and the cursor goes to the field to type next: the name field
// when the name is missing, else the password field.
//
// The dialog opens in the middle of its screen's free area (the main window it belongs to is not
// shown yet) and keeps its place when a refusal's message makes it taller. Connect accepts the
// dialog once a user verified, and user() then holds that record (password field empty). Cancel,
// the close button and Escape reject. The password typed is wiped from the dialog's own copies
// right after the check.

#include "dunmiraglobal.h"

#include <dtrecords.h>

#include <QDialog>
#include <QPoint>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

class DUNMIRA_EXPORT LoginDlg : public QDialog
{
    Q_OBJECT

public:
    explicit LoginDlg(const QString &user, QWidget *parent = nullptr);
    ~LoginDlg() override;

    // The name the field starts with for the login argument `user`.
    static QString prefilledName(const QString &user);

    // The user who logged in; zeroed until the dialog was accepted.
    const DT_USER_INFO &user() const { return m_user; }

    void setVisible(bool visible) override;

private slots:
    void onConnect();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refuse(const QString &reason, QLineEdit *next);

    DT_USER_INFO m_user;
    QFrame *m_titleBar = nullptr;
    QLabel *m_logoLabel = nullptr; // the program mark in the title bar
    QLineEdit *m_userName = nullptr;
    QLineEdit *m_password = nullptr;
    QLabel *m_message = nullptr;
    QPushButton *m_connectBtn = nullptr;
    QPushButton *m_cancelBtn = nullptr;
    QPushButton *m_closeBtn = nullptr;
    QPoint m_dragOffset; // where the title bar was grabbed, while it is dragged
    bool m_dragging = false;
};
