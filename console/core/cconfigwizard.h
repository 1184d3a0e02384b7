#pragma once
// The welcome page ("Getting Started"): the set-up wizards of a new installation.
// The main window connects dataChange() to its tree refresh.

#include <QWidget>

class CConfigWizard : public QWidget
{
    Q_OBJECT
public:
    explicit CConfigWizard(QWidget *parent = nullptr);
    ~CConfigWizard() override;

signals:
    // The page ran a wizard; the main window rebuilds its tree.
    void dataChange();
};
