#pragma once
// The small frameless wait box: one centred line of text on a translucent rounded panel. Start-up
// shows it while the services are checked; the configuration backup shows it while its tool runs.
//
// Backup: run(0) exports, run(1) imports. run() asks for the file (and, for an import, whether to
// overwrite the current data), starts the tool on its own thread and returns true; the caller then
// runs the box modally until it closes itself. When the tool has finished the box reports the
// outcome, a failure included. After an import that succeeded it restarts the recording server,
// and the caller restarts the console (succeeded()); a failed import left the database as it was,
// so nothing is restarted.

#include <QDialog>

class QLabel;

class CWait : public QDialog
{
    Q_OBJECT
public:
    explicit CWait(QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const;

    // Asks for the file and starts the export (0) or import (1); false when the user cancelled.
    bool run(int mode);
    // After exec(): whether the export or import that run() started succeeded.
    bool succeeded() const { return m_succeeded; }

public slots:
    // Reports the end of the tool's run and closes the box.
    void threadFinished();

private:
    QLabel *m_label = nullptr;
    int m_mode = 0;
    bool m_succeeded = false;
};
