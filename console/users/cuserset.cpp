#include "cuserset.h"

#include "csysteminfo.h"
#include "dttextfield.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>

CUserSet::CUserSet(const QString &userKey, QWidget *parent)
    : QDialog(parent)
{
    QString name;
    if (CSystemInfo *data = CSystemInfo::GetInstence()) {
        DT_USER_INFO filter {};
        DtText::set(filter.guid, userKey);
        DT_USER_INFO_LIST *list = data->GetUserInfo(DT_REQ_USER_GET, &filter, 1, false);
        if (list && list->count > 0)
            name = DtText::get(list->items[0].name);
        data->ReleaseUserInfo(list);
    }
    setWindowTitle(tr("User Properties - %1").arg(name));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addStretch(10);
    layout->addWidget(buttons);
    resize(500, 400);
}

CUserSet::~CUserSet() = default;

#include "moc_cuserset.cpp"
