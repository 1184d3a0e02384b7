#pragma once
// The badge of a MessageDecorator: a red disc with a short white text, such as a count, drawn
// from (6, 1). It is meant for 16 x 16 and one character; longer texts are clipped at the edge.

#include "quellonglobal.h"

#include <QWidget>

class QUELLON_EXPORT MessageIconWidget : public QWidget
{
    Q_OBJECT

public:
    explicit MessageIconWidget(QWidget *parent = nullptr);
    ~MessageIconWidget() override;

    void setMessage(const QString &message);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_message;
};
