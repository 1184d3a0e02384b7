#pragma once
// The console's application object with its single-instance guard.
//
// The guard is a local socket named after the program. It lives in a folder only this user can
// use ($XDG_RUNTIME_DIR, else a private folder under the temporary folder), and only this user
// may connect, so no other account can take the name and keep the console from starting.

#include <QApplication>
#include <QPointer>

class QLocalServer;

class TarvexApplication : public QApplication
{
    Q_OBJECT
public:
    TarvexApplication(int &argc, char **argv);
    ~TarvexApplication() override;

    // 1 when another instance answered on `name` (after telling the user), 0 when this process
    // now listens on it.
    int checkSingleInstance(const QString &name);
    // Closes and deletes the guard's server; nothing when there is none.
    void closeLocalServer();

    // The socket path the guard uses for `name`.
    static QString localServerPath(const QString &name);

public slots:
    void newLocalSocketConnection();

private:
    QPointer<QLocalServer> m_localServer;
};
