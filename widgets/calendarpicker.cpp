/*
 * Wraps a Calendar in a framed popup and turns its selection into signals. setDateTime feeds the
 * calendar, and the commit button reads it back through onOkBtnClicked. The show and hide handlers
 * report visibility to whoever embeds the frame.
 */
#include "calendarpicker.h"

#include "calendar.h"
#include "pickerparts.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

CalendarPicker::CalendarPicker(QWidget *parent)
    : QFrame(parent)
    , m_title(new QLabel(tr("Go to"), this))
    , m_closeBtn(PickerParts::closeButton(this))
    , m_calendar(new Calendar(true, this))
    , m_okBtn(PickerParts::commitButton(tr("Go to"), this))
{
    connect(m_okBtn, &QPushButton::clicked, this, &CalendarPicker::onOkBtnClicked);

    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(4);
    layout->addWidget(m_title, 0, 0, Qt::AlignLeft);
    // Shares cell (0, 0) with the title; the opposite alignments keep the two apart.
    layout->addWidget(m_closeBtn, 0, 0, Qt::AlignRight);
    layout->addWidget(PickerParts::line(this), 1, 0);
    layout->addWidget(m_calendar, 2, 0);
    layout->addWidget(PickerParts::line(this), 3, 0);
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
    // Hiding first runs hideEvent, so for a visible frame haveBeenHidden arrives before
    // dateTimeCommited.
    hide();
    emit dateTimeCommited(dt);
}

void CalendarPicker::showEvent(QShowEvent *event)
{
    QFrame::showEvent(event);
    // Spontaneous shows come from the window system, for example when a minimized window is
    // restored.
    if (!event->spontaneous())
        emit aboutToShow();
}

void CalendarPicker::hideEvent(QHideEvent *event)
{
    QFrame::hideEvent(event);
    emit haveBeenHidden();
}
