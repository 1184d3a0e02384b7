#pragma once
// The storage page: camera summary, storage usage and archiving times.
// The main window calls the functions below;
// they are virtual so that a test can put a recording page in this page's place.

#include <QWidget>

class CCameraStorageInfo : public QWidget
{
    Q_OBJECT
public:
    explicit CCameraStorageInfo(QWidget *parent = nullptr);
    ~CCameraStorageInfo() override;

    // Remembers the channel name (empty for all channels) and reloads the page.
    virtual void showInfo(const QString &name);
    // Hides the unsaved-changes bar and writes the page's unsaved changes, asking first when its
    // ask flag is set. The argument is not read.
    virtual void saveInfo(bool section);
};
