#pragma once
// The small frameless wait box: one centred line of text on a translucent rounded panel. Start-up
// shows it while the services are checked; the configuration backup shows it while its tool runs.

#include <QDialog>

class QLabel;

class CWait : public QDialog
{
    Q_OBJECT
public:
    explicit CWait(QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const;

private:
    QLabel *m_label = nullptr;
};
