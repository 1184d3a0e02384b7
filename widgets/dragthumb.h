#pragma once
// Internal to the library (not exported): the grip below an Expander's content. It paints
// ":/Resources/drag-thumb.png", shows the vertical-resize cursor under the pointer and swallows
// presses. Nothing in the library shows it, so it is a placeholder for a future resize.

#include <QWidget>

class DragThumb : public QWidget
{
    Q_OBJECT

public:
    explicit DragThumb(QWidget *parent = nullptr);
    ~DragThumb() override;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};
