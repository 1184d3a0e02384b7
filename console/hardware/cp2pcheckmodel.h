#pragma once
// One check row of the manual way's P2P table: the entry as typed, its check through the P2P relay
// host and its state.

#include "ccheckrow.h"

class CP2PCheckModel : public CCheckRow
{
    Q_OBJECT
public:
    explicit CP2PCheckModel(QWidget *parent = nullptr);

public slots:
    void setChnEnabled(int index) override;

protected:
    QString key() const override;
    int port() const override { return 0; }
    void setKey(const QString &key, int port) override;
    QString failureText() const override;

private:
    QLineEdit *m_serial = nullptr;
};
