#pragma once
// A frame base for top-level windows that draw their own title bar: maximise, minimise, restore
// and drag-move as virtual slots. It sets no window flags; those are the user's choice. Each slot
// replaces the whole window state and none shows a hidden window.
//
// showNormal() hides QWidget::showNormal(), which is not virtual and would also show the window:
// a call through a QWidget pointer still reaches Qt's.

#include "quellonglobal.h"

#include <QFrame>

class QUELLON_EXPORT MainWindowBase : public QFrame
{
    Q_OBJECT

public:
    explicit MainWindowBase(QWidget *parent = nullptr);
    ~MainWindowBase() override;

public slots:
    virtual void showMax();
    virtual void showMin();
    virtual void showNormal();
    virtual void dragMove(const QPoint &point);
};
