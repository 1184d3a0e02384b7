#pragma once
// Internal to the library (not exported): the 30-pixel header bar of an Expander, with its icon
// (":/Resources/" + icon name, empty when that does not resolve), title and IndicatorLabel. It
// paints a dark grey gradient, orange in setting mode, each brighter under the pointer, with a
// line along its top edge. A left press emits clicked(); other buttons do nothing.

#include "indicatorlabel.h"

#include <QFrame>

class QLabel;

class ExpanderHeader : public QFrame
{
    Q_OBJECT

public:
    ExpanderHeader(const QString &iconName, const QString &title, QWidget *parent = nullptr);
    ~ExpanderHeader() override;

    // 0 normal, 1 setting mode; repaints only on a change.
    void setState(int state);
    void setIndicatorDirection(IndicatorLabel::IndicatorDirection direction);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_icon;
    QLabel *m_title;
    IndicatorLabel *m_indicator;
    int m_state = 0;
    bool m_hovered = false;
};
