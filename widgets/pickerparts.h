#pragma once
// Internal to the widget library: the parts both calendar pickers are built from.

#include <QFrame>
#include <QPushButton>

namespace PickerParts {

// The text-less close button; its look comes from the style sheet ("typeToolBtn").
inline QPushButton *closeButton(QWidget *frame)
{
    auto *button = new QPushButton(frame);
    button->setProperty("buttonType", QStringLiteral("typeToolBtn"));
    button->setObjectName(QStringLiteral("closeBtn"));
    button->setFixedSize(20, 20);
    QObject::connect(button, &QPushButton::clicked, frame, &QWidget::hide);
    return button;
}

inline QPushButton *commitButton(const QString &text, QWidget *frame)
{
    auto *button = new QPushButton(text, frame);
    button->setFixedSize(80, 22);
    return button;
}

inline QFrame *line(QWidget *frame)
{
    auto *line = new QFrame(frame);
    line->setObjectName(QStringLiteral("hLine"));
    line->setFrameShape(QFrame::HLine);
    return line;
}

} // namespace PickerParts
