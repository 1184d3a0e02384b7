#include "cgeneral.h"

#include <QCheckBox>
#include <QLineEdit>

CGeneral::CGeneral(QWidget *parent)
    : QWidget(parent)
    , m_enabled(new QCheckBox(this))
    , m_name(new QLineEdit(this))
{
}

CGeneral::~CGeneral() = default;

void CGeneral::showInfo(const QString &) { }
void CGeneral::startPreview() { }
void CGeneral::stopPreview() { }
void CGeneral::getInfo(DT_CHANNEL_PARAM *out)
{
    *out = m_channel;
}
void CGeneral::nameChange() { }
void CGeneral::chnSet() { }

#include "moc_cgeneral.cpp"
