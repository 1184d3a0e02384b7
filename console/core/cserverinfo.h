#pragma once
// The server access page: the recording server's name, ports, internet access and client limit.
// The main window calls the functions below;
// they are virtual so that a test can put a recording page in this page's place.

#include <QWidget>

class CServerInfo : public QWidget
{
    Q_OBJECT
public:
    explicit CServerInfo(QWidget *parent = nullptr);
    ~CServerInfo() override;

    // Reloads the server records; called each time the page is entered.
    virtual void showInfo();
    // Saves the page's changes; called each time the page is left.
    virtual void saveInfo();
};
