#include "cadduser.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>

CAddUser::CAddUser(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(tr("Add New Users"));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addStretch(10);
    layout->addWidget(buttons);
    resize(600, 400);
}

CAddUser::~CAddUser() = default;

#include "moc_cadduser.cpp"
