/*
 * Asks for a name and a password until a check succeeds or the user gives up. The constructor
 * builds the widgets and wires the buttons; from then on onConnect does the work and ends either
 * in refuse(), which leaves the dialog open, or in accept(). The verified record is filled in just
 * before accept() and wiped by the destructor, so a caller has to use user() while the dialog
 * still exists. setVisible picks the opening place and eventFilter moves the window.
 */
#include "logindlg.h"

#include "csysteminfo.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include <cstring>
#include <string.h>

namespace {

// As many characters as the console lets a name or password have.
constexpr int FieldLength = 21;

// Overwrites a copy of a password that only we hold before it goes.
void wipe(QByteArray &bytes)
{
    // data() detaches a shared array, so with a second owner the zeros would land in a fresh copy
    // and the old bytes would stay. explicit_bzero is a write the compiler may not drop, unlike a
    // memset before the end of a lifetime.
    if (!bytes.isEmpty())
        explicit_bzero(bytes.data(), size_t(bytes.size()));
}

} // namespace

LoginDlg::LoginDlg(const QString &user, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    std::memset(&m_user, 0, sizeof m_user);
    setWindowTitle(tr("Login"));

    m_titleBar = new QFrame(this);
    m_titleBar->setObjectName(QStringLiteral("loginTitleBar"));
    // Presses on the logo and title labels count too: a QLabel ignores them, so Qt passes them up
    // to the bar. The close button keeps its own.
    m_titleBar->installEventFilter(this);
    m_logoLabel = new QLabel(m_titleBar);
    m_logoLabel->setObjectName(QStringLiteral("loginLogoLabel"));
    m_logoLabel->setPixmap(QPixmap(QStringLiteral(":/Resources/images/MainFrame/title-logo.png")));
    m_logoLabel->setFixedSize(21, 21);
    auto *title = new QLabel(tr("Orvane Client"), m_titleBar);
    title->setObjectName(QStringLiteral("loginTitleLabel"));
    m_closeBtn = new QPushButton(m_titleBar);
    m_closeBtn->setObjectName(QStringLiteral("loginCloseBtn"));
    m_closeBtn->setFixedSize(30, 22);
    // Keeps Tab moving among the fields and the lower buttons only.
    m_closeBtn->setFocusPolicy(Qt::NoFocus);
    m_closeBtn->setToolTip(tr("Close"));

    auto *titleLayout = new QHBoxLayout(m_titleBar);
    titleLayout->setContentsMargins(8, 4, 4, 4);
    titleLayout->setSpacing(6);
    titleLayout->addWidget(m_logoLabel);
    titleLayout->addWidget(title);
    titleLayout->addStretch();
    titleLayout->addWidget(m_closeBtn);

    m_userName = new QLineEdit(prefilledName(user), this);
    m_userName->setObjectName(QStringLiteral("loginUserName"));
    // Also cuts a longer prefilled name. The limit counts UTF-16 units, not bytes: 21 of them can
    // become 63 bytes in the UTF-8 that onConnect passes on.
    m_userName->setMaxLength(FieldLength);
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("loginPassword"));
    m_password->setMaxLength(FieldLength);
    m_password->setEchoMode(QLineEdit::Password);
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("loginMessage"));
    // Keeps QLabel from reading markup into a message.
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    m_message->hide();

    m_connectBtn = new QPushButton(tr("Connect"), this);
    m_connectBtn->setObjectName(QStringLiteral("loginConnectBtn"));
    // Enter in either field then presses Connect.
    m_connectBtn->setDefault(true);
    m_cancelBtn = new QPushButton(tr("Cancel"), this);
    m_cancelBtn->setObjectName(QStringLiteral("loginCancelBtn"));

    auto *fields = new QGridLayout;
    fields->setContentsMargins(20, 16, 20, 0);
    fields->setHorizontalSpacing(10);
    fields->setVerticalSpacing(8);
    fields->addWidget(new QLabel(tr("User name:"), this), 0, 0);
    fields->addWidget(m_userName, 0, 1);
    fields->addWidget(new QLabel(tr("Password:"), this), 1, 0);
    fields->addWidget(m_password, 1, 1);
    fields->addWidget(m_message, 2, 0, 1, 2);
    fields->setColumnStretch(1, 1);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(20, 12, 20, 16);
    buttons->setSpacing(10);
    buttons->addStretch();
    buttons->addWidget(m_connectBtn);
    buttons->addWidget(m_cancelBtn);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_titleBar);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    setMinimumWidth(360);

    connect(m_connectBtn, &QPushButton::clicked, this, &LoginDlg::onConnect);
    connect(m_cancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_closeBtn, &QPushButton::clicked, this, &QDialog::reject);

    // Tests the field, not the argument: for "user_restart" the field is empty, so the cursor
    // starts in the name.
    if (m_userName->text().isEmpty())
        m_userName->setFocus();
    else
        m_password->setFocus();
}

LoginDlg::~LoginDlg()
{
    explicit_bzero(&m_user, sizeof m_user);
}

QString LoginDlg::prefilledName(const QString &user)
{
    // The comparison is exact and case-sensitive: "User_restart" would be prefilled as a name.
    if (user == QLatin1String("user_restart") || user == QLatin1String("crash_restart"))
        return QString();
    return user;
}

void LoginDlg::onConnect()
{
    const QString name = m_userName->text();
    if (name.isEmpty()) {
        refuse(tr("Please enter the user name."), m_userName);
        return;
    }
    if (m_password->text().isEmpty()) {
        refuse(tr("Please enter the password."), m_password);
        return;
    }
    // From here the password lives in this array, so the field can be emptied before the check and
    // the array wiped right after it, whatever the result.
    QByteArray password = m_password->text().toUtf8();
    m_password->clear();
    CSystemInfo *system = CSystemInfo::GetInstence();
    // The check writes into a local record, so a failed one leaves m_user zeroed.
    DT_USER_INFO found;
    std::memset(&found, 0, sizeof found);
    // 1 means verified, a negative result means the check could not be made, and anything else,
    // such as 0, is a wrong name or password. A null system object counts as -1 and so gets the
    // database message.
    const int result
        = system ? system->VerifyUser(name.toUtf8().constData(), password.constData(), &found) : -1;
    wipe(password);
    if (result == 1) {
        std::memcpy(&m_user, &found, sizeof m_user);
        explicit_bzero(&found, sizeof found);
        accept();
        return;
    }
    if (result < 0)
        refuse(tr("The user database cannot be read."), m_password);
    else
        refuse(tr("Wrong user name or password."), m_password);
}

// Empties the password even when only the name was missing, so both have to be complete at the
// next Connect.
void LoginDlg::refuse(const QString &reason, QLineEdit *next)
{
    m_message->setText(reason);
    m_message->show();
    m_password->clear();
    next->setFocus();
}

void LoginDlg::setVisible(bool visible)
{
    // QDialog would centre the dialog on its parent, the main window that is not shown yet, and
    // then forget that the place was chosen: the window system is told only the size, keeps
    // (0, 0) as the place, and the first resize (a refusal's message) moves the dialog into the
    // corner. An explicit place in the middle of the screen's free area holds.
    if (visible && !isVisible() && !testAttribute(Qt::WA_Moved)) {
        // The size must be settled first, since the centring below uses size(). move() then sets
        // WA_Moved, so showing the dialog again keeps its place.
        adjustSize();
        QScreen *target = parentWidget() ? parentWidget()->screen() : screen();
        if (target) {
            move(QStyle::alignedRect(
                Qt::LeftToRight, Qt::AlignCenter, size(), target->availableGeometry())
                     .topLeft());
        }
    }
    QDialog::setVisible(visible);
}

bool LoginDlg::eventFilter(QObject *watched, QEvent *event)
{
    // The window has no frame of its own: its title bar moves it.
    if (watched == m_titleBar) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() == Qt::LeftButton) {
                m_dragging = true;
                // Remembers the grab point relative to the window's corner. With the corner at
                // (100, 50) and a press at (130, 60) the offset is (30, 10); a cursor at (200,
                // 160) then puts the corner at (170, 150).
                m_dragOffset = mouse->globalPosition().toPoint() - frameGeometry().topLeft();
            }
            break;
        }
        case QEvent::MouseMove:
            if (m_dragging) {
                auto *mouse = static_cast<QMouseEvent *>(event);
                move(mouse->globalPosition().toPoint() - m_dragOffset);
            }
            break;
        case QEvent::MouseButtonRelease:
            m_dragging = false;
            break;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

#include "moc_logindlg.cpp"
