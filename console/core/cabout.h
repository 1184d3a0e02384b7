#pragma once
// The console's About box: product title, version and an OK button.

#include <QDialog>

class CAbout : public QDialog
{
    Q_OBJECT
public:
    explicit CAbout(QWidget *parent = nullptr);
    ~CAbout() override;
};
