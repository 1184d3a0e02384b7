#pragma once
// The path field of QPathEditButton: a line edit that reports gaining and losing the keyboard
// focus, so that its editor can show the browse button only while the field is being edited.

#include <QLineEdit>

class CPathEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit CPathEdit(QWidget *parent = nullptr);

signals:
    void focusIn();
    void focusOut();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
};
