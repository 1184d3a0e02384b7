#pragma once
// The body of a wizard or dialog whose pages are not built yet: its title, an empty area and a
// Cancel button that rejects it, so the commands that run it modally work end to end.

#include <QDialog>
#include <QDialogButtonBox>
#include <QVBoxLayout>

namespace Tarvex {

inline void buildWizardShell(QDialog *dialog, const QString &title, const QSize &size)
{
    dialog->setWindowTitle(title);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, dialog);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    auto *layout = new QVBoxLayout(dialog);
    layout->addStretch(10);
    layout->addWidget(buttons);
    dialog->resize(size);
}

} // namespace Tarvex
