#include "cautotablemodel.h"

#include "cautocheckthread.h"
#include "cdevicecall.h"
#include "cmodifydev.h"
#include "core/tarvexglobals.h"
#include "devicecodes.h"
#include "dtmetatypes.h"
#include "dttextfield.h"
#include "p2prelayhost.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyle>

#include <memory>

namespace {

// What a typed user name or password may hold ("Go").
constexpr int TypedCredentialLength = 21;

QLabel *rowLabel(const char *objectName, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(objectName));
    // The texts come from unauthenticated search answers: shown as they are, never as markup.
    label->setTextFormat(Qt::PlainText);
    label->setFocusPolicy(Qt::NoFocus);
    return label;
}

// The status column takes what the fixed columns leave of the row, which at the wizard's default
// width is less than the longer texts need: a text that does not fit ends in "..." (its tool tip
// holds it whole) instead of being cut off at the row's edge.
class ElidedLabel : public QLabel
{
public:
    using QLabel::QLabel;

    QSize minimumSizeHint() const override
    {
        QSize size = QLabel::minimumSizeHint();
        size.setWidth(fontMetrics().horizontalAdvance(QStringLiteral("...")) + 2 * margin());
        return size;
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        const QRect room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
        const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, room.width());
        if (shown == text()) {
            QLabel::paintEvent(event);
            return;
        }
        QFrame::paintEvent(event);
        QPainter painter(this);
        style()->drawItemText(
            &painter, room, int(alignment()), palette(), isEnabled(), shown, foregroundRole());
    }
};

} // namespace

CAutoTableModel::CAutoTableModel(DT_DEVICE_PARAM device, DT_DEVICE_NET_PARAM network,
    QWidget *parent, const CCredentialScope &scope)
    : QWidget(nullptr)
    , m_device(device)
    , m_network(network)
    , m_scope(scope)
{
    Q_UNUSED(parent); // the table's layout adopts the row
    m_state.status = tr("  Verifying the default user");
    dtRegisterMetaTypes();
    startCheck();
}

void CAutoTableModel::ensureBuilt()
{
    if (isBuilt())
        return;
    m_selectBox = new QCheckBox(this);
    m_selectBox->setObjectName(QStringLiteral("deviceType"));
    m_selectBox->setFocusPolicy(Qt::NoFocus);

    m_userEdit = new QLineEdit(this);
    m_userEdit->setObjectName(QStringLiteral("edtUsername"));
    m_userEdit->setMaxLength(TypedCredentialLength);
    m_passwordEdit = new QLineEdit(this);
    m_passwordEdit->setObjectName(QStringLiteral("edtPassword"));
    m_passwordEdit->setMaxLength(TypedCredentialLength);
    m_passwordEdit->setEchoMode(QLineEdit::Password);
    m_goButton = new QPushButton(tr("Go"), this);
    m_goButton->setObjectName(QStringLiteral("btnCheck"));

    m_ipLabel = rowLabel("lbIP", this);
    m_typeLabel = rowLabel("lbType", this);
    m_countLabel = rowLabel("lbCount", this);
    m_portLabel = rowLabel("lbPort", this);
    m_statusLabel = new ElidedLabel(this);
    m_statusLabel->setTextFormat(Qt::PlainText);
    m_statusLabel->setFocusPolicy(Qt::NoFocus);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_selectBox);
    layout->addWidget(m_typeLabel);
    layout->addWidget(m_countLabel);
    layout->addWidget(m_ipLabel);
    layout->addWidget(m_portLabel);
    layout->addWidget(m_userEdit);
    layout->addWidget(m_passwordEdit);
    layout->addWidget(m_goButton);
    layout->addWidget(m_statusLabel);
    layout->addStretch(10);

    connect(m_goButton, &QPushButton::clicked, this, &CAutoTableModel::checkDevice);
    connect(m_selectBox, &QCheckBox::clicked, this, &CAutoTableModel::selChange);
    if (m_fieldWatcher) {
        m_userEdit->installEventFilter(m_fieldWatcher);
        m_goButton->installEventFilter(m_fieldWatcher);
    }
    const bool focused = hasFocus();
    showValues();
    showStatus(m_state.status);
    applyState();
    updateGeometry();
    // The focus handed to the row before it was built belongs to its user-name field.
    if (focused && m_userEdit->isVisibleTo(this))
        m_userEdit->setFocus(Qt::TabFocusReason);
}

void CAutoTableModel::focusUserField()
{
    if (isBuilt())
        m_userEdit->setFocus(Qt::TabFocusReason);
    else
        setFocus(Qt::TabFocusReason); // moves to the field when the row is built
}

bool CAutoTableModel::event(QEvent *event)
{
    // A key for a row holding the focus before it was built goes to its user-name field, made
    // for it now, as it would have had the field been there.
    if (event->type() == QEvent::KeyPress && !isBuilt() && hasFocus()) {
        ensureBuilt();
        if (m_userEdit->isVisibleTo(this)) {
            m_userEdit->setFocus(Qt::OtherFocusReason);
            return QCoreApplication::sendEvent(m_userEdit, event);
        }
    }
    return QWidget::event(event);
}

void CAutoTableModel::applyState()
{
    if (!isBuilt())
        return;
    // "Go" first: its hiding hands the keyboard focus on to the next row asking for credentials
    // (CDeviceTable) while this row's fields still hold it, so the focus goes there directly.
    m_goButton->setVisible(m_state.asksForCredentials);
    m_userEdit->setVisible(m_state.asksForCredentials);
    m_passwordEdit->setVisible(m_state.asksForCredentials);
    m_goButton->setEnabled(m_state.goEnabled);
    m_statusLabel->setVisible(m_state.statusShown);
    m_selectBox->setEnabled(m_state.selectable);
    m_selectBox->setChecked(m_state.ticked);
}

QSize CAutoTableModel::sizeHint() const
{
    return isBuilt() ? QWidget::sizeHint() : m_unbuiltSizeHint;
}

QSize CAutoTableModel::minimumSizeHint() const
{
    return isBuilt() ? QWidget::minimumSizeHint() : m_unbuiltMinimumSizeHint;
}

void CAutoTableModel::paintEvent(QPaintEvent *event)
{
    // A row that comes into view without being asked for first (the view grew, a row came at
    // the bottom while it showed) gets its widgets right after this paint.
    if (!isBuilt() && !m_buildQueued) {
        m_buildQueued = true;
        QMetaObject::invokeMethod(this, &CAutoTableModel::ensureBuilt, Qt::QueuedConnection);
    }
    QWidget::paintEvent(event);
}

CAutoTableModel::~CAutoTableModel()
{
    // Nothing is waited for: the checks end with their SDK call under way, and what they would
    // report goes with the row.
    dropCheck();
    if (m_goCall)
        m_goCall->abandon();
}

bool CAutoTableModel::isChecked() const
{
    return m_state.ticked;
}

void CAutoTableModel::setTicked(bool ticked)
{
    m_state.ticked = ticked;
    if (isBuilt())
        m_selectBox->setChecked(ticked);
}

void CAutoTableModel::showValues()
{
    if (!isBuilt())
        return;
    m_selectBox->setText(driverName(m_device.vendor));
    m_typeLabel->setText(deviceTypeName(m_device.deviceType));
    m_countLabel->setText(QString::number(m_device.channelCount));
    m_ipLabel->setText(DtText::get(m_device.address));
    m_portLabel->setText(QString::number(m_device.httpPort));
}

void CAutoTableModel::dropCheck()
{
    if (!m_check)
        return;
    // One still queued never runs; one under way ends with its SDK call and deletes itself.
    if (m_check->takeBack())
        delete m_check.data();
    else
        m_check->requestInterruption();
    m_check = nullptr;
}

void CAutoTableModel::startCheck()
{
    // Every check is an object of its own: the record of a check under way never changes, and a
    // result of an earlier record is dropped by its generation.
    const quint64 generation = ++m_generation;
    dropCheck();
    if (!m_scope.allows(DtText::get(m_device.address))) {
        // Outside the typed ranges or the local subnets: the pairs do not go there unasked.
        DT_DEVICE_PARAM none = m_device;
        DtText::set(none.user, QString());
        DtText::set(none.password, QString());
        autoStatus(none);
        return;
    }
    m_check = new CAutoCheckThread(m_device);
    connect(
        m_check, &CAutoCheckThread::cnnStatus, this, [this, generation](DT_DEVICE_PARAM result) {
            if (generation == m_generation)
                autoStatus(result);
        });
    m_check->start();
}

void CAutoTableModel::setDevice(DT_DEVICE_PARAM device, DT_DEVICE_NET_PARAM network)
{
    m_device = device;
    m_network = network;
    showValues();
    startCheck();
}

void CAutoTableModel::setVerified(bool viaGo)
{
    const bool wasTicked = m_state.ticked;
    m_state.asksForCredentials = false;
    m_state.statusShown = false;
    m_state.selectable = true;
    m_state.ticked = true;
    applyState();
    if (viaGo || !wasTicked)
        emit changeSelCount(+1);
}

void CAutoTableModel::autoStatus(DT_DEVICE_PARAM device)
{
    if (DtText::bytes(device.user).isEmpty() || DtText::bytes(device.password).isEmpty()) {
        if (m_state.ticked)
            emit changeSelCount(-1);
        m_state.asksForCredentials = true;
        m_state.goEnabled = true;
        m_state.statusShown = false;
        m_state.selectable = false;
        m_state.ticked = false;
        applyState();
        return;
    }
    m_device = device;
    setVerified(false);
}

void CAutoTableModel::showStatus(const QString &text)
{
    m_state.status = text;
    if (!isBuilt())
        return;
    m_statusLabel->setText(text);
    m_statusLabel->setToolTip(text.trimmed());
}

void CAutoTableModel::setGoBusy(bool busy)
{
    m_state.goEnabled = !busy;
    if (!isBuilt())
        return;
    m_userEdit->setEnabled(!busy);
    m_passwordEdit->setEnabled(!busy);
    m_goButton->setEnabled(!busy);
}

void CAutoTableModel::checkDevice()
{
    if (m_goCall)
        return;
    ensureBuilt();
    showStatus(tr("  Verifying user"));
    m_state.statusShown = true;
    m_statusLabel->show();
    DtText::set(m_device.password, m_passwordEdit->text());
    DtText::set(m_device.user, m_userEdit->text());
    setGoBusy(true);
    // A refill meanwhile makes this result one of an earlier record: it is dropped.
    const quint64 generation = ++m_generation;
    // Reached the way the default check reaches it: a P2P device through the relay host.
    const DT_DEVICE_PARAM target = CAutoCheckThread::reachRecord(
        m_device, CAutoCheckThread::isP2PDevice(m_device) ? p2pRelayHost() : QString());
    auto result = std::make_shared<GoResult>();
    m_goCall = CDeviceCall::start(
        this,
        [target, result](const CDeviceCall &) {
            result->login = CAutoCheckThread::tryLogin(target, &result->reached);
        },
        [this, generation, result] { goDone(generation, *result); });
}

void CAutoTableModel::goDone(quint64 generation, GoResult result)
{
    m_goCall = nullptr;
    setGoBusy(false);
    if (generation != m_generation)
        return;
    if (result.login < 0) {
        const QString image
            = Tarvex::programFile(QStringLiteral("/Skin/Management/Main/error.png"));
        m_statusLabel->setStyleSheet(
            QStringLiteral("background-image: url(%1); background-repeat: no-repeat; "
                           "background-position: left; background-color: transparent; "
                           "border: none;")
                .arg(image));
        // Only a device that answered and refused the pair blames the credentials.
        showStatus(result.reached ? tr("       Incorrect user name or password")
                                  : QStringLiteral("       ") + tr("Connecting device failed"));
        return;
    }
    setVerified(true);
}

void CAutoTableModel::selChange()
{
    if (isBuilt())
        m_state.ticked = m_selectBox->isChecked();
    emit changeSelCount(m_state.ticked ? +1 : -1);
}

void CAutoTableModel::mouseDoubleClickEvent(QMouseEvent *event)
{
    Q_UNUSED(event);
    CModifyDev dialog(m_network, this);
    dialog.exec();
}
