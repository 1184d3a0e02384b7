/*
 * The three public calls differ only in icon, default labels and button roles; run() lets the
 * caller's options replace the caption and labels, then blocks in exec(). The box lives on the
 * stack, so it and its buttons are gone once the answer is returned.
 */
#include "cmessagebox.h"

#include <QMessageBox>
#include <QPushButton>

namespace {

struct Buttons
{
    QString accept;
    QString reject; // empty: one button only
    QMessageBox::ButtonRole acceptRole;
    QMessageBox::ButtonRole rejectRole;
};

bool run(QWidget *parent, QMessageBox::Icon icon, const QString &text,
    const CMessageBox::Options &options, const Buttons &buttons)
{
    const QString caption
        = options.caption.isEmpty() ? CMessageBox::tr("Quillmar") : options.caption;
    QMessageBox box(icon, caption, text, QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    QPushButton *first = box.addButton(
        options.accept.isEmpty() ? buttons.accept : options.accept, buttons.acceptRole);
    box.setDefaultButton(first);
    const QString second = options.reject.isEmpty() ? buttons.reject : options.reject;
    // For information and warning, an empty reject option ends here; a question falls back to "No"
    // and goes on to a second button.
    if (second.isEmpty()) {
        box.setEscapeButton(first);
        box.exec();
        return true;
    }
    QPushButton *other = box.addButton(second, buttons.rejectRole);
    box.setEscapeButton(other);
    box.exec();
    // exec() gives an opaque value for custom buttons, so the answer comes from comparing
    // pointers, whatever the labels say.
    return box.clickedButton() == first;
}

} // namespace

bool CMessageBox::information(QWidget *parent, const QString &text, const Options &options)
{
    return run(parent, QMessageBox::Information, text, options,
        { tr("OK"), QString(), QMessageBox::AcceptRole, QMessageBox::RejectRole });
}

bool CMessageBox::warning(QWidget *parent, const QString &text, const Options &options)
{
    // RejectRole matters only when the options name a second button.
    return run(parent, QMessageBox::Warning, text, options,
        { tr("OK"), QString(), QMessageBox::AcceptRole, QMessageBox::RejectRole });
}

bool CMessageBox::question(QWidget *parent, const QString &text, const Options &options)
{
    return run(parent, QMessageBox::Question, text, options,
        { tr("Yes"), tr("No"), QMessageBox::YesRole, QMessageBox::NoRole });
}
