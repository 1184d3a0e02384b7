#pragma once
// Lets a composite editor (a widget whose keyboard focus lives in its inner fields, such as
// QEditBox and QPathEditButton) lose the focus as one widget: when the focus leaves the editor as
// a whole, the editor itself receives the focus-out event.
//
// An item view's delegate watches only the editor widget it created; it commits the value and
// closes the editor on that widget's focus-out. Without this, a click elsewhere or a cleared
// focus (the main window does that before a page saves) reaches only the inner field, and the
// typed value is dropped. Focus moving between the editor's own fields or into its own pop-ups
// and dialogs (their parent chain leads back to the editor) is not a focus-out of the editor, as
// the delegate itself judges it.

#include <QObject>

class QWidget;

class CEditorFocus : public QObject
{
public:
    // Watches every child `editor` holds now; owned by `editor`.
    explicit CEditorFocus(QWidget *editor);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_editor;
};
