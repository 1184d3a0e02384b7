#pragma once
// The video and recording wizard ("Configure Video and Recording"). Until its pages are built it
// is an empty modal dialog with the wizard's constructor; it reports no change to its caller.

#include <QDialog>

class CSetCamera : public QDialog
{
    Q_OBJECT
public:
    explicit CSetCamera(QWidget *parent = nullptr);
    ~CSetCamera() override;
};
