#pragma once
// The camera settings summary page with live preview.
// The main window calls the functions below;
// they are virtual so that a test can put a recording page in this page's place.

#include <QWidget>

class CCameraSet : public QWidget
{
    Q_OBJECT
public:
    explicit CCameraSet(QWidget *parent = nullptr);
    ~CCameraSet() override;

    // Stops the running preview, shows the channel named `channelName` and starts its preview
    // (or shows the disabled-channel text).
    virtual void showInfo(const QString &channelName);
    // Writes the page's unsaved changes, asking first when its ask flag is set.
    virtual void saveInfo();
    virtual void stopPreview();

signals:
    // Cameras were changed; the main window rebuilds its tree.
    void dataChange();
};
