#pragma once
// A zoom (or focus) control: a "+" button, a caption and a "-" button. Presses and releases of
// either button are reported as zoomButtonClicked(type, operation) for as long as the user holds
// it; dragging off a held button reports a release at once, dragging back a press. With the mask
// flag the widget is cut to the two round buttons, again on every resize.

#include "quellonglobal.h"

#include <QWidget>

class QLabel;
class QPushButton;

class QUELLON_EXPORT ZoomButton : public QWidget
{
    Q_OBJECT

public:
    // reservedIn and reservedOut are kept for callers that pass them; they are not used (there
    // are no icon paths), and both buttons are built whatever they hold.
    explicit ZoomButton(const QString &text = QString(), bool mask = false,
        const QString &reservedIn = QString(), const QString &reservedOut = QString(),
        QWidget *parent = nullptr);
    ~ZoomButton() override;

    // Both buttons alike; the mask stays as it was until the next resize or createMask().
    void setBtnSize(const QSize &size);
    // Cuts the widget to the ellipses inscribed in the two buttons' geometries; the caption lies
    // outside.
    void createMask();

signals:
    // zoomType: 0 zoom in, 1 zoom out; operationType: 0 press, 1 release.
    void zoomButtonClicked(int zoomType, int operationType);

protected slots:
    void onZoomInBtnPressed();
    void onZoomInBtnReleased();
    void onZoomOutBtnPressed();
    void onZoomOutBtnReleased();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *m_caption;
    QPushButton *m_zoomInBtn;
    QPushButton *m_zoomOutBtn;
    bool m_mask;
};
