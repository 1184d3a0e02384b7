#include "csetcamera.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>

CSetCamera::CSetCamera(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(tr("Configure Video and Recording"));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addStretch(10);
    layout->addWidget(buttons);
    resize(600, 400);
}

CSetCamera::~CSetCamera() = default;

#include "moc_csetcamera.cpp"
