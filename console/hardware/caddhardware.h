#pragma once
// The add-hardware wizard ("Add Hardware"). Until its pages are built it is an empty modal dialog
// with the wizard's constructor and change signal, so that the commands that run it work.

#include <QDialog>

class CAddHardware : public QDialog
{
    Q_OBJECT
public:
    explicit CAddHardware(QWidget *parent = nullptr);
    ~CAddHardware() override;

signals:
    // Devices were added; the main window rebuilds its tree.
    void dataChange();
};
