/*
 * Builds a collapsible panel: a head row with the title and a checkable arrow button, above a
 * content widget with the states, the idea field and two buttons. The button's toggled signal
 * drives onMinBtnToggled, which hides or shows the content and moves the arrow. The constructor
 * ends by checking the button, so the collapsed start runs through the same slot as a user's
 * click.
 */
#include "alarmprocesswidget.h"

#include <quellonresources.h>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

// The arrow button's images are libQuellon's. The page reaches them only by path, so this call
// is what keeps libQuellon a dependency of libMovrel under --as-needed (it registers nothing
// twice).
void keepArrowImagesLoaded()
{
    // A function-local static, so the call runs once, with the first panel built.
    static const int registered = quellonInitResources();
    Q_UNUSED(registered);
}

// "QPushButton:checked,hover" is a selector list (a checked button, or a widget of a class named
// "hover"), so a checked button always shows the hover arrow. The panel has always looked so; it
// stays.
const char kMinBtnStyle[]
    = "QPushButton{border-style:none;background:url(:/Resources/down-arrow.png);} "
      "QPushButton:hover{border-style:none;background:url(:/Resources/down-arrow_hover.png);}"
      "\t\t\t\t\t\t   "
      "QPushButton:checked{border-style:none;background:url(:/Resources/up-arrow.png);} "
      "QPushButton:checked,hover{border-style:none;background:url(:/Resources/"
      "up-arrow_hover.png);}";

// The type selector keeps border and gradient off the child widgets. The gradient runs top to
// bottom: in a panel 200 high the 0.35 stop lies at 70.
const char kPanelStyle[]
    = "AlarmProcessWidget{border-width:1px;border-color:rgb(130,135,144);border-style:outset;"
      "border-bottom-left-radius:10px;border-bottom-right-radius:10px;"
      "\t\tbackground: qlineargradient(spread:pad, x1:0, y1:0, x2:0, y2:1, "
      "\t\tstop:0    rgb(49,59,66), "
      "\t\tstop:0.35 rgb(42,49,55),"
      "\t\tstop:0.75 rgb(24,27,29),"
      "\t\tstop:1    rgb(20,22,23));}";

QPushButton *makeNormalButton(const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QStringLiteral("normalBtn"));
    button->setFixedSize(50, 22);
    return button;
}

} // namespace

AlarmProcessWidget::AlarmProcessWidget(QWidget *parent)
    : QFrame(parent)
{
    keepArrowImagesLoaded();

    m_headLayout = new QGridLayout();
    m_headLayout->setContentsMargins(0, 0, 0, 0);
    // Equal stretch, with a spacer in the third column, balances the title, so the button sits
    // near the middle of the panel.
    for (int column = 0; column < 3; ++column)
        m_headLayout->setColumnStretch(column, 1);
    m_titleLabel = new QLabel(tr("Alarm Process"), this);
    m_minBtn = new QPushButton(this);
    // A plain button would ignore setChecked and emit no toggled, so the panel could not collapse.
    m_minBtn->setCheckable(true);
    m_minBtn->setFixedSize(24, 13);
    m_minBtn->setStyleSheet(QString::fromLatin1(kMinBtnStyle));
    m_headLayout->addWidget(m_titleLabel, 0, 0, Qt::AlignLeft);
    m_headLayout->addWidget(m_minBtn, 0, 1, Qt::AlignHCenter);
    m_headLayout->addItem(new QSpacerItem(1, 1), 0, 2);

    m_content = new QWidget(this);
    auto *contentLayout = new QHBoxLayout(m_content);
    // The radio buttons share m_content as parent, which makes them exclusive: checking one clears
    // the others. None is checked at the start.
    m_settledRadio = new QRadioButton(tr("Settled"), m_content);
    m_unsettledRadio = new QRadioButton(tr("Unsettled"), m_content);
    m_processingRadio = new QRadioButton(tr("Processing"), m_content);
    m_mistakeRadio = new QRadioButton(tr("Mistake"), m_content);
    m_ignoreRadio = new QRadioButton(tr("Ignore"), m_content);
    m_ideaLabel = new QLabel(tr("Process Idea"), m_content);
    m_ideaEdit = new QLineEdit(m_content);
    m_okBtn = makeNormalButton(tr("OK"), m_content);
    m_resetBtn = makeNormalButton(tr("Reset"), m_content);
    for (QRadioButton *radio :
        { m_settledRadio, m_unsettledRadio, m_processingRadio, m_mistakeRadio, m_ignoreRadio })
        contentLayout->addWidget(radio);
    contentLayout->addItem(new QSpacerItem(20, 1));
    contentLayout->addWidget(m_ideaLabel);
    contentLayout->addWidget(m_ideaEdit);
    contentLayout->addWidget(m_okBtn);
    contentLayout->addWidget(m_resetBtn);

    auto *outerLayout = new QVBoxLayout(this);
    outerLayout->addLayout(m_headLayout);
    outerLayout->addWidget(m_content);

    setStyleSheet(QString::fromLatin1(kPanelStyle));

    // Connected before setChecked: the change from unchecked to checked emits toggled, and without
    // the slot the content would start visible and the button without a tool tip.
    connect(m_minBtn, &QPushButton::toggled, this, &AlarmProcessWidget::onMinBtnToggled);
    m_minBtn->setChecked(true);
}

AlarmProcessWidget::~AlarmProcessWidget() = default;

void AlarmProcessWidget::onMinBtnToggled(bool checked)
{
    // AlignCenter plus Bottom or Top: the layout lets Bottom/Top win over the vertical centre.
    if (checked) {
        // Replaces the alignment given in addWidget. With a head row 20 high, the 13-high button
        // starts at 7 here and at 0 when expanded.
        m_headLayout->setAlignment(m_minBtn, Qt::AlignCenter | Qt::AlignBottom);
        m_minBtn->setToolTip(tr("Expand"));
        m_content->hide();
    } else {
        m_headLayout->setAlignment(m_minBtn, Qt::AlignCenter | Qt::AlignTop);
        m_minBtn->setToolTip(tr("Callapse"));
        m_content->show();
    }
}
