#pragma once
// A progress bar that writes a caller's text in white, centred, over itself. With no text it
// looks exactly like QProgressBar; with both, the bar's own percentage text and the overlay are
// drawn.

#include "quellonglobal.h"

#include <QProgressBar>

class QUELLON_EXPORT TextProgressBar : public QProgressBar
{
    Q_OBJECT

public:
    explicit TextProgressBar(QWidget *parent = nullptr);
    ~TextProgressBar() override;

    // QProgressBar's own text (the percentage), which its painting and accessibility read
    // through the virtual; the overlay's text() below does not override it.
    using QProgressBar::text;

    void setMyText(const QString &text);

protected:
    // The overlay text. Deliberately not const: it hides QProgressBar::text() const instead of
    // overriding it, so the bar's percentage stays the base's.
    QString text();

    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
};
