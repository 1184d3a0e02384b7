#pragma once
// The alarm page: a legend with three options, the table of stored alarms and the processing
// panel. The monitor's main frame creates it as one of its pages; as an IClient it takes every
// call of the page interface and reacts to none.
//
// The page follows the store that exists when it is built (creating it if needed). The table is
// refreshed on the store's change signal, and only while the page is visible: an alarm that
// arrives while it is hidden shows with the next alarm that arrives while it is visible. After
// AlarmDataManager::ReleaseInstance() the table is empty and stays so.

#include "movrelglobal.h"

#include <iclient.h>

#include <QWidget>

#include <memory>

class AlarmModel;
class AlarmProcessWidget;
class QCheckBox;
class QLabel;
class QTableView;

class MOVREL_EXPORT Movrel : public QWidget, public IClient
{
    Q_OBJECT

public:
    explicit Movrel(QWidget *parent = nullptr);
    ~Movrel() override;

protected slots:
    void onAlarmDataChanged();

private:
    QLabel *m_unsettledLabel;
    QLabel *m_settledLabel;
    QCheckBox *m_linkageCheck;
    QCheckBox *m_suspensionCheck;
    QCheckBox *m_pauseCheck;
    QTableView *m_tableView;
    // No Qt parent: the page owns it, and its view lets go of it in the destructor.
    std::unique_ptr<AlarmModel> m_model;
    AlarmProcessWidget *m_processWidget;
};
