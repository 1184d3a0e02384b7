#include "caddhardware.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>

CAddHardware::CAddHardware(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(tr("Add Hardware"));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addStretch(10);
    layout->addWidget(buttons);
    resize(600, 400);
}

CAddHardware::~CAddHardware() = default;

#include "moc_caddhardware.cpp"
