#include "csavetip.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyleOption>
#include <QTime>

CSaveTip::CSaveTip(QWidget *parent)
    : QWidget(parent)
    , m_time(new QLabel(this))
    , m_yes(new QPushButton(tr("Yes"), this))
    , m_no(new QPushButton(tr("No"), this))
{
    setStyleSheet(QStringLiteral("CSaveTip{min-height:30;border-width:1 1 1 1;border-style:solid;"
                                 "border-color:#cccccc;background-color:#FFFFE1;}"));

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 0, 10, 0);

    m_time->setObjectName(QStringLiteral("SaveTime"));
    auto *tip = new QLabel(this);
    tip->setObjectName(QStringLiteral("SaveTip"));
    auto *message = new QLabel(
        tr("You have made changes to the configuration. Save the changes to apply them to the "
           "system?"),
        this);
    // The question is long: it wraps onto a second line (the bar grows from its 30 pixels to fit)
    // rather than being cut, or pushing the page, and with it the navigation tree, aside.
    message->setWordWrap(true);
    m_yes->setObjectName(QStringLiteral("SaveYes"));
    m_no->setObjectName(QStringLiteral("SaveNo"));

    layout->addWidget(m_time);
    layout->addWidget(tip);
    layout->addWidget(message, 1);
    layout->addWidget(m_yes);
    layout->addWidget(m_no);

    showTime();
    connect(m_yes, &QPushButton::clicked, this, &CSaveTip::selSave);
    connect(m_no, &QPushButton::clicked, this, &CSaveTip::selSave);
    hide();
}

CSaveTip::~CSaveTip() = default;

void CSaveTip::showTip()
{
    show();
    showTime();
}

void CSaveTip::selSave()
{
    const QObject *from = sender();
    if (from == m_yes)
        emit saveCfg(true);
    else if (from == m_no)
        emit saveCfg(false);
    // After the signal: a showTip() made while the page handled it is undone here.
    hide();
}

void CSaveTip::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    // A plain QWidget subclass draws no style-sheet background or border by itself.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

void CSaveTip::showTime()
{
    m_time->setText(QTime::currentTime().toString(QStringLiteral("hh:mm:ss")));
}

#include "moc_csavetip.cpp"
