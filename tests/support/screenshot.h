#pragma once
// Screenshots of offscreen widgets for a person to look at: written under
// $ORVANE_SCREENSHOT_DIR (the temporary folder when unset), their path in the test's output.

#include <QDir>
#include <QImage>
#include <QString>
#include <QWidget>
#include <QtGlobal>

namespace TestSupport {

inline QString screenshot(QWidget *widget, const QString &file)
{
    QString folder = qEnvironmentVariable("ORVANE_SCREENSHOT_DIR");
    if (folder.isEmpty())
        folder = QDir::tempPath();
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(file);
    widget->grab().toImage().save(path);
    qInfo("screenshot: %s", qPrintable(path));
    return path;
}

} // namespace TestSupport
