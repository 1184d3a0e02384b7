#include "csavetip.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyleOption>
#include <QTextLayout>
#include <QTextOption>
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
    m_question = tr("You have made changes to the configuration. Save the changes to apply them "
                    "to the system?");
    m_message = new QLabel(m_question, this);
    // The question is long: it wraps onto a second line (the bar grows from its 30 pixels to fit)
    // rather than being cut, or pushing the page, and with it the navigation tree, aside. Two
    // lines at most, the second ending in "..." when even that is too narrow (the whole question
    // is the tooltip), and the bar no taller than its contents: a page with room to spare gives
    // it to what it shows, such as the camera page's live preview.
    m_message->setWordWrap(true);
    m_message->setToolTip(m_question);
    m_message->installEventFilter(this);
    limitMessage();
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    m_yes->setObjectName(QStringLiteral("SaveYes"));
    m_no->setObjectName(QStringLiteral("SaveNo"));

    layout->addWidget(m_time);
    layout->addWidget(tip);
    layout->addWidget(m_message, 1);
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

void CSaveTip::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Also reached from the constructor's setStyleSheet, before the question exists.
    if (m_message && (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange))
        limitMessage();
}

bool CSaveTip::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_message && event->type() == QEvent::Resize)
        fitMessage();
    return QWidget::eventFilter(watched, event);
}

void CSaveTip::limitMessage()
{
    m_message->setMaximumHeight(2 * m_message->fontMetrics().lineSpacing());
    fitMessage();
}

void CSaveTip::fitMessage()
{
    const int width = m_message->contentsRect().width();
    if (width <= 0)
        return;
    QTextLayout layout(m_question, m_message->font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine first = layout.createLine();
    if (first.isValid())
        first.setLineWidth(width);
    QTextLine second = layout.createLine();
    if (second.isValid())
        second.setLineWidth(width);
    const bool third = layout.createLine().isValid();
    layout.endLayout();

    QString shown = m_question;
    if (third && first.isValid() && second.isValid()) {
        // The first line as wrapped, the rest cut to what the second line holds.
        const QString rest = m_question.mid(first.textStart() + first.textLength());
        shown = m_question.mid(first.textStart(), first.textLength()).trimmed() + QLatin1Char('\n')
            + m_message->fontMetrics().elidedText(rest.trimmed(), Qt::ElideRight, width);
    }
    // The same text for the same width: setting it again would only lay the bar out anew.
    if (m_message->text() != shown)
        m_message->setText(shown);
}

void CSaveTip::showTime()
{
    m_time->setText(QTime::currentTime().toString(QStringLiteral("hh:mm:ss")));
}

#include "moc_csavetip.cpp"
