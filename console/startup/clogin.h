#pragma once
// The login dialog that start-up runs before the main window.
//
// Login mode: a name (editable list of the remembered names) and a password are checked with the
// data layer; super users and administrators get in. First-run mode (the database holds no
// user, or cannot be read): the first account, a super user, is created from a name and a
// password typed twice. On success the dialog sets the process-wide current user, remembers the
// name in TarvexConfig.ini of the program folder (array "UserName", key "Name") and closes as
// accepted.

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class CLogin : public QDialog
{
    Q_OBJECT
public:
    // `configPath` empty: "<program folder>/TarvexConfig.ini".
    explicit CLogin(QWidget *parent = nullptr, const QString &configPath = QString());

    bool isFirstRun() const { return m_firstRun; }
    void saveUserNames(const QString &name);

public slots:
    void login();

private:
    bool validate();
    void addFirstUser();
    void checkUser();
    void accepted(const QString &key, const QString &name, int type);

    QString m_configPath;
    bool m_firstRun = false;
    QComboBox *m_nameList = nullptr;
    QLineEdit *m_firstRunName = nullptr;
    QLineEdit *m_password = nullptr;
    QLineEdit *m_confirm = nullptr;
    QCheckBox *m_saveUserName = nullptr;
    QPushButton *m_loginButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
};
