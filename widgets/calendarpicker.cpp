#include "calendarpicker.h"

#include "calendar.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

namespace {
QFrame *makeLine(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setObjectName(QStringLiteral("hLine"));
    line->setFrameShape(QFrame::HLine);
    return line;
}
} // namespace

CalendarPicker::CalendarPicker(QWidget *parent)
    : QFrame(parent)
    , m_title(new QLabel(tr("Go to"), this))
    , m_closeBtn(new QPushButton(this))
    , m_calendar(new Calendar(true, this))
    , m_okBtn(new QPushButton(tr("Go to"), this))
{
    m_closeBtn->setProperty("buttonType", QStringLiteral("typeToolBtn"));
    m_closeBtn->setObjectName(QStringLiteral("closeBtn"));
    m_closeBtn->setFixedSize(20, 20);
    connect(m_closeBtn, &QPushButton::clicked, this, &CalendarPicker::hide);

    m_okBtn->setFixedSize(80, 22);
    connect(m_okBtn, &QPushButton::clicked, this, &CalendarPicker::onOkBtnClicked);

    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(4);
    layout->addWidget(m_title, 0, 0, Qt::AlignLeft);
    layout->addWidget(m_closeBtn, 0, 0, Qt::AlignRight);
    layout->addWidget(makeLine(this), 1, 0);
    layout->addWidget(m_calendar, 2, 0);
    layout->addWidget(makeLine(this), 3, 0);
    layout->addWidget(m_okBtn, 4, 0, Qt::AlignRight);

    setFixedSize(200, 320);
    setObjectName(QStringLiteral("calendarPicker"));
}

CalendarPicker::~CalendarPicker() = default;

void CalendarPicker::setDateTime(const QDateTime &dt)
{
    m_calendar->SetCurSelDateTime(dt);
}

void CalendarPicker::onOkBtnClicked()
{
    QDateTime dt;
    if (!m_calendar->GetCurSelDateTime(dt))
        return;
    hide();
    emit dateTimeCommited(dt);
}

void CalendarPicker::showEvent(QShowEvent *event)
{
    QFrame::showEvent(event);
    if (!event->spontaneous())
        emit aboutToShow();
}

void CalendarPicker::hideEvent(QHideEvent *event)
{
    QFrame::hideEvent(event);
    emit haveBeenHidden();
}
