#pragma once
// The "Service Restart..." tip that the server access page shows while the recording server
// restarts, found as a person finds it: a window on the screen with that text.

#include <QApplication>
#include <QLabel>

inline QLabel *shownRestartTip()
{
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        auto *label = qobject_cast<QLabel *>(window);
        if (label && label->isVisible() && label->text() == QLatin1String("Service Restart..."))
            return label;
    }
    return nullptr;
}
