#include "ceditorfocus.h"

#include <QApplication>
#include <QFocusEvent>
#include <QWidget>

namespace {

// The delegate's own test: the new focus widget, or any widget up its parent chain across
// windows, is the editor.
bool focusStaysIn(const QWidget *editor)
{
    for (const QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        if (w == editor)
            return true;
    }
    return false;
}

} // namespace

CEditorFocus::CEditorFocus(QWidget *editor)
    : QObject(editor)
    , m_editor(editor)
{
    const QList<QWidget *> children = editor->findChildren<QWidget *>();
    for (QWidget *child : children)
        child->installEventFilter(this);
}

bool CEditorFocus::eventFilter(QObject *, QEvent *event)
{
    if (event->type() == QEvent::FocusOut && !focusStaysIn(m_editor)) {
        QFocusEvent out(QEvent::FocusOut, static_cast<QFocusEvent *>(event)->reason());
        QCoreApplication::sendEvent(m_editor, &out);
    }
    return false;
}
