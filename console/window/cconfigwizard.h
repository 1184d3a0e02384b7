#pragma once
// The welcome page ("Getting Started"): the three set-up tasks of a new installation as large
// clickable panels (add hardware, configure video storage, manage user access) and two
// information panels. A left click on a task panel runs its wizard modally; afterwards the page
// emits dataChange(), which the main window connects to its tree refresh.

#include <QWidget>

class QLabel;

class CConfigWizard : public QWidget
{
    Q_OBJECT
public:
    explicit CConfigWizard(QWidget *parent = nullptr);
    ~CConfigWizard() override;

signals:
    // A wizard of this page has closed, whatever its result.
    void dataChange();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *m_hardware;
    QLabel *m_storage;
    QLabel *m_user;
};
