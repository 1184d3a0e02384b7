#pragma once
// The hardware summary page: the devices of the local server and their properties.
// The main window calls the functions below;
// they are virtual so that a test can put a recording page in this page's place.

#include <QWidget>

class CDeviceInfo : public QWidget
{
    Q_OBJECT
public:
    explicit CDeviceInfo(QWidget *parent = nullptr);
    ~CDeviceInfo() override;

    // Shows the device named `name`, or every device for an empty name.
    virtual void showInfo(const QString &name);

signals:
    // Devices were changed; the main window rebuilds its tree.
    void dataChange();
};
