#pragma once
// Page 0 of the user properties dialog: the account's name and type, shown only, and two fields
// for a new password. The password fields start empty: the stored password is kept as a hash
// and never read back.

#include "dtrecords.h"

#include <QWidget>

class QLineEdit;

class CUserBasicInfo : public QWidget
{
    Q_OBJECT
public:
    CUserBasicInfo(const DT_USER_INFO *user, QWidget *parent = nullptr);
    ~CUserBasicInfo() override;

    QString name() const;
    QString password() const;
    QString repeat() const;

private:
    QLineEdit *m_name;
    QLineEdit *m_password;
    QLineEdit *m_repeat;
    QLineEdit *m_type;
};
