#pragma once
// The user access summary page: users table, per-camera rights table, unsaved-changes bar.
// The main window calls the functions below;
// they are virtual so that a test can put a recording page in this page's place.

#include <QWidget>

class CUserInfo : public QWidget
{
    Q_OBJECT
public:
    explicit CUserInfo(QWidget *parent = nullptr);
    ~CUserInfo() override;

    // An empty name shows the users table; a user's name shows that user's per-camera rights.
    virtual void showInfo(const QString &name);
    // Writes the changed user flags and, unless `usersOnly`, the shown user's channel rights,
    // asking first when its ask flag is set.
    virtual void saveInfo(bool usersOnly);
};
