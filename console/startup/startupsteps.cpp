#include "startupsteps.h"

#include "cmonitoringservice.h"
#include "core/cwait.h"
#include "restart.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QLocale>
#include <QSettings>

bool hasRestartArgument(const QStringList &arguments)
{
    return arguments.contains(QString::fromLatin1(RestartArgument), Qt::CaseSensitive);
}

void applySkin(QApplication &app, const QString &programFolder, QFile &styleFile)
{
    app.setWindowIcon(QIcon(programFolder + QStringLiteral("/Skin/Management/main.ico")));
    styleFile.setFileName(programFolder + QStringLiteral("/Skin/Management/Default.css"));
    app.setStyleSheet(
        styleFile.open(QIODevice::ReadOnly) ? QString::fromUtf8(styleFile.readAll()) : QString());
}

QString languageSetting(QSettings &settings)
{
    const QString key = QStringLiteral("Language/Language");
    QString language = settings.value(key).toString();
    // "C" is the locale of a system without a language (no LANG, or LANG=C): no catalog and no
    // entry of the language dialog has it, so such a console runs, and says it runs, in English.
    // A "C" stored by an older console is taken the same way.
    const QString cLocale = QLocale::c().name();
    if (language.isEmpty() || language == cLocale) {
        language = QLocale::system().name();
        if (language == cLocale)
            language = QStringLiteral("en_US");
        settings.setValue(key, language);
        settings.sync();
    }
    return language;
}

void detectServices(CWait &wait, CMonitoringService &monitor)
{
    wait.setText(QCoreApplication::translate("main", "Detect Services..."));
    wait.show();
    monitor.MysqlStatus();
    monitor.checkServerService();
    wait.close();
}
