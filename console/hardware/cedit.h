#pragma once
// A line edit that tells when it first receives focus: an entry table adds its next empty row
// when the user first enters the last one.

#include <QLineEdit>

class CEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit CEdit(QWidget *parent = nullptr);

signals:
    // Once in the edit's life, after its first focus-in has been handled.
    void focusIn();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    int m_focusCount = 0;
};
