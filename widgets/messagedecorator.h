#pragma once
// Wraps a widget and puts a 16 x 16 MessageIconWidget badge at the wrapper's top-right corner.
// The wrapped widget keeps its own size and is centred on every resize; the decorator never
// resizes it. The badge is visible exactly when a message is valid and showing is allowed
// (showMessage, true at first). A null widget to decorate gives a decorator with the badge alone
// (with a warning); so does a decorated widget its owner deletes.

#include "quellonglobal.h"

#include <QPointer>
#include <QWidget>

class MessageIconWidget;

class QUELLON_EXPORT MessageDecorator : public QWidget
{
    Q_OBJECT

public:
    // Reparents decorated to the decorator.
    explicit MessageDecorator(QWidget *decorated, QWidget *parent = nullptr);
    ~MessageDecorator() override;

    QWidget *decoratedObject() const;

    // A non-empty text makes the message valid.
    void setMessage(const QString &message);
    // Shows the number in decimal; valid only above 0, so 0 and negative counts hide the badge.
    void setMessage(int count);
    void showMessage(bool show);
    // Valid with an empty text shows an empty red dot.
    void setMessageValid(bool valid);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateIconVisibility();

    MessageIconWidget *m_icon;
    QPointer<QWidget> m_decorated;
    bool m_messageValid = false;
    bool m_showMessage = true;
};
