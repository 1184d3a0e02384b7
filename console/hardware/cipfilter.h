#pragma once
// The scan range page: "Scan local network" and up to five IP-range rows. stateChange(enable,
// false) tells the wizard whether Next may be used: with no rows when "Scan local network" is
// ticked, with rows when every row is valid. Rows are deleted later (after the signal of their
// own box has returned), so rows() never holds a row that is about to go.

#include <QList>
#include <QWidget>

class CIPFilterModel;
class QCheckBox;
class QPushButton;
class QVBoxLayout;

class CIPFilter : public QWidget
{
    Q_OBJECT
public:
    static constexpr int MaxRows = 5;

    explicit CIPFilter(QWidget *parent = nullptr);
    ~CIPFilter() override;

    QList<CIPFilterModel *> rows() const { return m_rows; }
    bool scanLocalNetwork() const;
    QCheckBox *scanLocalBox() const { return m_scanLocal; }
    QPushButton *addButton() const { return m_add; }

signals:
    void stateChange(bool enable, bool finished);

public slots:
    void btnState(int);
    void addIPRange();
    void delIPRange(int);

private:
    QList<CIPFilterModel *> m_rows;
    QCheckBox *m_scanLocal = nullptr;
    QPushButton *m_add = nullptr;
    QVBoxLayout *m_layout = nullptr;
};
