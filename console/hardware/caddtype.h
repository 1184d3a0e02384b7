#pragma once
// The first page of the add-hardware wizard: "How do you want to add new hardware?" with two
// options, a scan of the network (selectType(1000)) and devices typed by address or P2P serial
// number (selectType(1001)). An option is chosen by a press with the left button alone; the press
// is not consumed.

#include <QWidget>

class QLabel;

class CAddType : public QWidget
{
    Q_OBJECT
public:
    enum Type { Scan = 1000, Manual = 1001 };

    explicit CAddType(QWidget *parent = nullptr);
    ~CAddType() override;

signals:
    void selectType(int type);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *m_auto = nullptr;
    QLabel *m_manual = nullptr;
};
