#pragma once
// The monitor client's main window: the login, then the left bar beside the pages.

#include "dunmiraglobal.h"

#include <QMainWindow>

class DUNMIRA_EXPORT MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // Asks for the password (the name field prefilled with `user` unless it is empty or a
    // restart marker) and builds the window for the user who logged in. 1 on success, 0 when the
    // dialog was cancelled.
    virtual int login(const QString &user);
};
