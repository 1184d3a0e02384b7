/*
 * Builds a page of rich-text labels and turns three of them into buttons by watching their mouse
 * events. The constructor makes the labels, lays them out in a task row above an information row,
 * and installs the page as their event filter. eventFilter() matches the pressed label to a
 * dialog, runs it modally and then emits dataChange().
 */
#include "cconfigwizard.h"

#include "cameras/csetcamera.h"
#include "hardware/caddhardware.h"
#include "users/cadduser.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// Both values go into one arg() call, so a "%1" inside the heading is not taken for a place
// marker. They are inserted as markup: a tag such as <br> works, and literal text with angle
// brackets would have to be escaped first.
QString taskText(const QString &heading, const QString &text)
{
    return QStringLiteral("<p><br><br><br><span style=\"font-size:18px; font-weight:bold; "
                          "color:#3E6C8C;\">%1</span><br><br>%2</p>")
        .arg(heading, text);
}

QString infoText(const QString &heading, const QString &text)
{
    return QStringLiteral("<p><span style=\"font-size:16px; font-weight:bold; "
                          "color:#3E6C8C;\">%1</span><br><br>%2</p>")
        .arg(heading, text);
}

QLabel *panel(const QString &objectName, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(objectName);
    // Set explicitly, so the label does not have to guess from its text whether it holds markup.
    label->setTextFormat(Qt::RichText);
    label->setText(text);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

} // namespace

CConfigWizard::CConfigWizard(QWidget *parent)
    : QWidget(parent)
{
    m_hardware = panel(QStringLiteral("Hardware"),
        taskText(tr("Add Hardware"),
            tr("Use the wizard to scan your network for cameras and their "
               "channels.")
                + QStringLiteral("<br><br>")
                + tr("The wizard automatically adds detected cameras to your "
                     "system.")),
        this);
    m_storage = panel(QStringLiteral("storage"),
        taskText(tr("Configure Video Storage"),
            tr("Define the quality of recorded video,when you want to record it "
               "and where you want to store it.")),
        this);
    m_user = panel(QStringLiteral("user"),
        taskText(tr("Manage User Access"), tr("Create users for your system.")), this);
    for (QLabel *task : { m_hardware, m_storage, m_user })
        task->setCursor(Qt::PointingHandCursor);

    auto *bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("bottom"));
    QLabel *upgrade = panel(QStringLiteral("lbUp"),
        infoText(tr("Software Upgrade Plan"),
            tr("No updates found.") + QStringLiteral("<br><br>")
                + tr("No information about Software Upgrade Plan(SUP)")),
        bottom);
    QLabel *tutorials = panel(QStringLiteral("bottomlb1"),
        infoText(tr("Video Tutorials"),
            tr("View our video tutorials to learn more on each of the "
               "four wizards.")),
        bottom);
    auto *viewTutorials = new QPushButton(tr("Does not support"), bottom);
    viewTutorials->setObjectName(QStringLiteral("btnViewT"));
    viewTutorials->setCursor(Qt::PointingHandCursor);

    auto *tasks = new QHBoxLayout;
    tasks->setContentsMargins(0, 30, 30, 0);
    tasks->setSpacing(0);
    tasks->addWidget(m_hardware);
    tasks->addWidget(m_storage);
    tasks->addWidget(m_user);
    // The stretch takes the spare width, which keeps the three panels together at the left when
    // the window grows.
    tasks->addStretch(10);

    auto *tutorialColumn = new QVBoxLayout;
    tutorialColumn->addWidget(tutorials);
    tutorialColumn->addWidget(viewTutorials);
    tutorialColumn->addStretch(10);
    auto *bottomRow = new QHBoxLayout(bottom);
    bottomRow->setContentsMargins(0, 20, 0, 0);
    bottomRow->setSpacing(0);
    bottomRow->addWidget(upgrade);
    bottomRow->addLayout(tutorialColumn);
    bottomRow->addStretch(10);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(tasks);
    layout->addWidget(bottom);

    // QLabel has no clicked() signal, so presses on these three are caught in eventFilter()
    // instead.
    for (QLabel *task : { m_hardware, m_storage, m_user })
        task->installEventFilter(this);
}

CConfigWizard::~CConfigWizard() = default;

bool CConfigWizard::eventFilter(QObject *watched, QEvent *event)
{
    // The type is checked before the event is read as a mouse event.
    if (event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent *>(event)->buttons() == Qt::LeftButton) {
        // buttons() holds all buttons that are down, so a left press while the right button is
        // held does not get here. The pointer stays null for a watched object that is none of the
        // three task labels.
        std::unique_ptr<QDialog> wizard;
        if (watched == m_hardware)
            wizard = std::make_unique<CAddHardware>(this);
        else if (watched == m_storage)
            wizard = std::make_unique<CSetCamera>(this);
        else if (watched == m_user)
            wizard = std::make_unique<CAddUser>(this);
        if (wizard) {
            // exec() returns when the dialog closes. The dialog is deleted at the end of the
            // enclosing block, after dataChange(), and its destructor takes it off this page's
            // list of children, so it is not deleted twice.
            wizard->exec();
            emit dataChange();
        }
    }
    // The base class returns false, so the label still receives the press itself.
    return QWidget::eventFilter(watched, event);
}

#include "moc_cconfigwizard.cpp"
