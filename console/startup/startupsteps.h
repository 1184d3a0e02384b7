#pragma once
// Steps of the console's start-up that main runs in order (see main.cpp).

#include <QString>
#include <QStringList>

class CMonitoringService;
class CWait;
class QApplication;
class QFile;
class QSettings;

// True when one of the arguments, the program name included, is exactly "Restart".
bool hasRestartArgument(const QStringList &arguments);

// The window icon "Skin/Management/main.ico" and the style sheet "Skin/Management/Default.css"
// of the program folder; a missing file leaves them empty. `styleFile` is opened read-only and
// stays with the caller.
void applySkin(QApplication &app, const QString &programFolder, QFile &styleFile);

// Language/Language of the settings; when empty, the system locale's name, written back. The C
// locale (stored or the system's) is English, "en_US".
QString languageSetting(QSettings &settings);

// Shows the wait box with "Detect Services...", checks the database service and then the
// recording-server service, and closes the box again.
void detectServices(CWait &wait, CMonitoringService &monitor);
