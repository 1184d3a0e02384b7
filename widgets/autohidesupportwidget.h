#pragma once
// A plain widget that reports its own size changes and mouse activity as signals, so that a child
// (AutoHideToolBar) can follow them without an event filter. A video surface derives from it to
// carry a tool bar that slides in while the mouse is active over the picture.
//
// It holds no data of its own: a derived class's members follow the QWidget part directly, and it
// adds no virtual operation, so classes built against this header keep their layout.

#include "quellonglobal.h"

#include <QWidget>

class QUELLON_EXPORT AutoHideSupportWidget : public QWidget
{
    Q_OBJECT

public:
    // Mouse tracking is on, so moves arrive without a pressed button.
    explicit AutoHideSupportWidget(QWidget *parent = nullptr);
    ~AutoHideSupportWidget() override;

signals:
    void sizeChanged(const QSize &newSize);
    void mouseEntered();
    void mouseLeaved();
    void mouseMoved();

protected:
    // Each handler emits its signal first and then runs the base handler, so the event still
    // propagates as QWidget decides.
    void mouseMoveEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
};
