/*
 * Builds a small form from a user record, with name and type greyed out and two masked password
 * fields, and hands the texts out through plain getters. The record is read only in the
 * constructor and never written here. The getters return exactly what the fields hold, without
 * trimming or comparing the two passwords, so those checks are left to the caller.
 */
#include "cuserbasicinfo.h"

#include "dtshared.h"
#include "dttextfield.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// The longest name or password the console accepts.
constexpr int MaxTextLength = 21;

// A type that is neither super nor administrator reads as basic, so an unexpected value still
// gives a text.
QString typeText(int type)
{
    switch (type) {
    case DT_USER_SUPER:
        return CUserBasicInfo::tr("Super Administrator Users");
    case DT_USER_ADMIN:
        return CUserBasicInfo::tr("Administrator Users");
    default:
        return CUserBasicInfo::tr("Basic Users");
    }
}

} // namespace

CUserBasicInfo::CUserBasicInfo(const DT_USER_INFO *user, QWidget *parent)
    : QWidget(parent)
    , m_name(new QLineEdit(DtText::get(user->name)))
    , m_password(new QLineEdit)
    , m_repeat(new QLineEdit)
    , m_type(new QLineEdit(typeText(user->userType)))
{
    m_name->setMaxLength(MaxTextLength);
    m_name->setEnabled(false);
    for (QLineEdit *edit : { m_password, m_repeat }) {
        edit->setEchoMode(QLineEdit::Password);
        edit->setMaxLength(MaxTextLength);
    }
    m_type->setEnabled(false);

    auto *box = new QGroupBox(tr("User information"));
    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(15, 10, 30, 0);
    const std::pair<QString, QLineEdit *> rows[] = {
        { tr("User name:"), m_name },
        { tr("Password:"), m_password },
        { tr("Password(repeat):"), m_repeat },
        { tr("User type:"), m_type },
    };
    // Grid rows follow the array order, from 0 for the name to 3 for the type. Each field spans
    // columns 1 and 2, and the grid makes the group box the owner of labels and fields.
    int row = 0;
    for (const auto &[label, edit] : rows) {
        grid->addWidget(new QLabel(label), row, 0, Qt::AlignRight);
        grid->addWidget(edit, row, 1, 1, 2);
        ++row;
    }

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(box);
    // The stretch takes the spare height, keeping the group box at the top of the page.
    layout->addStretch(10);
}

CUserBasicInfo::~CUserBasicInfo() = default;

QString CUserBasicInfo::name() const
{
    return m_name->text();
}

QString CUserBasicInfo::password() const
{
    return m_password->text();
}

QString CUserBasicInfo::repeat() const
{
    return m_repeat->text();
}

#include "moc_cuserbasicinfo.cpp"
