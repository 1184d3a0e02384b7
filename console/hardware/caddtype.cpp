/*
 * Shows two rich-text labels as the options and watches their mouse events through an event
 * filter, since a plain QLabel has no clicked signal. A press on either becomes selectType with
 * the matching value, and the receiver decides which page follows.
 */
#include "caddtype.h"

#include "wizardpagelabels.h"

#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

QLabel *optionLabel(
    const QString &name, const QString &heading, const QString &text, QWidget *parent)
{
    // Both texts are escaped because they go into HTML, and filled in by one arg() call, so a "%2"
    // within the heading would not be replaced.
    auto *label = new QLabel(QStringLiteral("<span style=\"color:#3E6C8C;\">%1</span><br><br>"
                                            "<span style=\"color:#000;\">%2</span>")
                                 .arg(heading.toHtmlEscaped(), text.toHtmlEscaped()),
        parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::RichText);
    label->setCursor(Qt::PointingHandCursor);
    label->setWordWrap(true);
    label->setContentsMargins(15, 10, 10, 20);
    label->setFixedWidth(550);
    return label;
}

} // namespace

CAddType::CAddType(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(25, 40, 15, 0);
    layout->addWidget(wizardPageTitle(tr("How do you want to add new hardware?"), this));
    layout->addStretch(5);
    m_auto = optionLabel(QStringLiteral("lbAuto"), tr("Scan for hardware"),
        tr("Orvane will Scan your network for available hardware. You can extend the scan to "
           "include other networks. When the scan is complete, select which hardware you want to "
           "add."),
        this);
    layout->addWidget(m_auto);
    layout->addStretch(1);
    m_manual = optionLabel(QStringLiteral("lbManual"), tr("Manually specify the hardware to add"),
        tr("Use this option if you know the Device address or domain name of the hardware you want "
           "to add. You can either type the Device address or domain name manually."),
        this);
    layout->addWidget(m_manual);
    layout->addStretch(10);
    m_auto->installEventFilter(this);
    m_manual->installEventFilter(this);
}

CAddType::~CAddType()
{
    m_auto->removeEventFilter(this);
    m_manual->removeEventFilter(this);
}

bool CAddType::eventFilter(QObject *watched, QEvent *event)
{
    // buttons() holds every button down at that moment, so a left press while the right one is
    // held gives Left|Right and does not match.
    if (event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent *>(event)->buttons() == Qt::LeftButton) {
        // A directly connected slot runs before the label gets the press, so it must not delete
        // this page.
        if (watched == m_auto)
            emit selectType(Scan);
        else if (watched == m_manual)
            emit selectType(Manual);
    }
    return QWidget::eventFilter(watched, event);
}

#include "moc_caddtype.cpp"
