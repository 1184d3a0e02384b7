#pragma once
// One check row of the manual way's address table: the entry as typed, its connection check and
// its state. "Try again" with an empty or 0 port starts no check (port 0 would be taken for a P2P
// entry) and shows the failed state.

#include "ccheckrow.h"

class CManualCheckModel : public CCheckRow
{
    Q_OBJECT
public:
    explicit CManualCheckModel(QWidget *parent = nullptr);

public slots:
    void setChnEnabled(int index) override;

protected:
    QString key() const override;
    int port() const override;
    void setKey(const QString &key, int port) override;
    QList<QWidget *> correctableFields() const override;
    QString failureText() const override;
    bool isCheckable() const override;

private:
    QLineEdit *m_address = nullptr;
    QLineEdit *m_port = nullptr;
};
