// A tiny service for the supervisor's tests: records its arguments and working folder, can
// listen on a port after a delay, can ignore SIGTERM, and otherwise runs until it is ended. When
// it cannot listen it ends with 3, after --linger MS (a server that shuts down slowly).
//   tinyservice [--record FILE] [--listen PORT] [--delay MS] [--linger MS] [--ignore-term]
//               [--exit CODE]

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QTcpServer>
#include <QThread>

#include <csignal>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    auto option = [&](const QString &name) {
        const int at = args.indexOf(name);
        return at >= 0 && at + 1 < args.size() ? args.at(at + 1) : QString();
    };

    if (const QString record = option(QStringLiteral("--record")); !record.isEmpty()) {
        QFile file(record);
        if (file.open(QIODevice::WriteOnly | QIODevice::Append))
            file.write((QDir::currentPath() + QLatin1Char('|') + args.mid(1).join(QLatin1Char('|'))
                + QLatin1Char('\n'))
                           .toUtf8());
    }
    if (const QString code = option(QStringLiteral("--exit")); !code.isEmpty())
        return code.toInt();
    if (args.contains(QStringLiteral("--ignore-term")))
        std::signal(SIGTERM, SIG_IGN);
    if (const QString delay = option(QStringLiteral("--delay")); !delay.isEmpty())
        QThread::msleep(delay.toULong());

    QTcpServer server;
    if (const QString port = option(QStringLiteral("--listen")); !port.isEmpty()) {
        if (!server.listen(QHostAddress::LocalHost, port.toUShort())) {
            QThread::msleep(option(QStringLiteral("--linger")).toULong());
            return 3;
        }
    }
    return app.exec();
}
