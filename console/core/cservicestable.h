#pragma once
// One service row of the services page: the service's name, its state, a start/stop (or
// register) button and a restart button. The row object is never shown; it places its widgets
// into the page's table and polls the service's state every second for as long as it lives.
//
// The same poll watches for the marker file "ServerPortExists.txt" in the data root, which the
// recording server writes when it cannot listen on its port: the row then stops the service,
// deletes the marker and tells the administrator to change the port. A marker that cannot be
// deleted is acted on once, not on every poll, until it changes or disappears.

#include <QDateTime>
#include <QString>
#include <QTimer>
#include <QWidget>

class QLabel;
class QPushButton;
class QTableWidget;

class CServicesTable : public QWidget
{
    Q_OBJECT
public:
    // The service-control library's state codes.
    enum State { StateError = 0, StateNotInstalled = 1, StateRunning = 3, StateStopped = 4 };

    // Appends the row to `table`. `parent` is not used: the page owns the row object.
    CServicesTable(QTableWidget *table, QWidget *parent = nullptr);
    ~CServicesTable() override;

    static QString serviceName();
    // "<data root>/ServerPortExists.txt".
    static QString markerPath();

    QPushButton *actionButton() const { return m_action; }
    QPushButton *restartButton() const { return m_restart; }
    QLabel *statusLabel() const { return m_status; }
    const QTimer &pollTimer() const { return m_timer; }

public slots:
    void btnClicked();
    void getServiceStatus();

private:
    void registerService();
    void checkMarker();

    QTableWidget *m_table; // boxes are shown over it
    QTimer m_timer;
    int m_lastStatus = -1; // none until the first poll
    QLabel *m_status;
    QPushButton *m_action;
    QPushButton *m_restart;
    // The marker that could not be deleted, by its time stamp and size, so that it is not acted
    // on again.
    bool m_stuckMarker = false;
    QDateTime m_stuckMarkerTime;
    qint64 m_stuckMarkerSize = -1;
};
