/*
 * Lays out two calendars under their titles and hands their date-times over as one pair.
 * setDateTime loads the pair, the user changes each side separately, and onOkBtnClicked reads both
 * back. The calendars hold the dates; the frame keeps no copy.
 */
#include "twocalendarpicker.h"

#include "calendar.h"
#include "pickerparts.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

TwoCalendarPicker::TwoCalendarPicker(QWidget *parent)
    : QFrame(parent)
    , m_startTitle(new QLabel(tr("Start time"), this))
    , m_startCalendar(new Calendar(true, this))
    , m_endTitle(new QLabel(tr("End time"), this))
    , m_closeBtn(PickerParts::closeButton(this))
    , m_endCalendar(new Calendar(true, this))
    , m_okBtn(PickerParts::commitButton(tr("Go to"), this))
{
    connect(m_okBtn, &QPushButton::clicked, this, &TwoCalendarPicker::onOkBtnClicked);

    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(4);
    layout->addWidget(m_startTitle, 0, 0, Qt::AlignLeft);
    layout->addWidget(m_endTitle, 0, 1, Qt::AlignLeft);
    layout->addWidget(m_closeBtn, 0, 1, Qt::AlignRight);
    layout->addWidget(PickerParts::line(this), 1, 0, 1, 2);
    layout->addWidget(m_startCalendar, 2, 0);
    layout->addWidget(m_endCalendar, 2, 1);
    layout->addWidget(PickerParts::line(this), 3, 0, 1, 2);
    layout->addWidget(m_okBtn, 4, 1, Qt::AlignRight);

    setFixedSize(400, 320);
    setObjectName(QStringLiteral("twoCalendarPicker"));
}

TwoCalendarPicker::~TwoCalendarPicker() = default;

void TwoCalendarPicker::setDateTime(const QDateTime &start, const QDateTime &end)
{
    m_startCalendar->SetCurSelDateTime(start);
    m_endCalendar->SetCurSelDateTime(end);
}

void TwoCalendarPicker::onOkBtnClicked()
{
    QDateTime start;
    QDateTime end;
    // The calendars fill start and end and return whether a day is marked. If either has none, the
    // frame stays open and nothing is emitted.
    if (!m_startCalendar->GetCurSelDateTime(start) || !m_endCalendar->GetCurSelDateTime(end))
        return;
    // Hidden before the signal, so a receiver that shows the picker again is not undone.
    hide();
    emit dateTimeCommited(start, end);
}
