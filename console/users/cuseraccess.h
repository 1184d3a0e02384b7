#pragma once
// Page 1 of the user properties dialog: the account's client access flags, and its management
// access flag shown only. The shared and private view flags have no boxes of their own on screen;
// they follow "Edit views" when it changes and otherwise keep their stored values.

#include "dtrecords.h"

#include <QWidget>

class QCheckBox;

class CUserAccess : public QWidget
{
    Q_OBJECT
public:
    CUserAccess(const DT_USER_INFO *user, QWidget *parent = nullptr);
    ~CUserAccess() override;

    // Writes the five flags this page changes into `user`; the management access flag is not one.
    void store(DT_USER_INFO *user) const;

public slots:
    // "Edit views" changed: the shared and private view flags take its value.
    void setIsEnabled(int state);

private:
    QCheckBox *m_live;
    QCheckBox *m_playback;
    QCheckBox *m_editViews;
    QCheckBox *m_editSharedViews;
    QCheckBox *m_editPrivateViews;
    QCheckBox *m_managementAccess;
};
