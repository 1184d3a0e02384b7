/*
 * Shows the network settings of one scanned device and sends the changed ones back to it.
 * modifyDev() checks the boxes, copies their contents into plain records and hands these to a
 * CDeviceCall, which connects, logs in, sends, logs out and disconnects. The result returns
 * through a shared Outcome to modifyDone(), which reports it. m_call is non-null exactly while
 * such a call belongs to the dialog; closing or deleting the dialog abandons it. ONVIF devices use
 * fewer fields, and display, checks and sending all follow isOnvif() for that.
 */
#include "cmodifydev.h"

#include "brisaro.h"
#include "cdevicecall.h"
#include "core/cmessagebox.h"
#include "deviceinput.h"
#include "dtshared.h"
#include "dttextfield.h"

#include <QCheckBox>
#include <QDebug>
#include <QGridLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

namespace {

// In a Qt input mask, 0 is a digit that may be missing, so a part holds up to three digits and the
// dots are fixed. The mask alone lets 999 or an empty part through; inputProblem() does the real
// test.
const char AddressMask[] = "000.000.000.000;";

} // namespace

CModifyDev::CModifyDev(DT_DEVICE_NET_PARAM record, QWidget *parent)
    : QDialog(parent)
    , m_record(record)
{
    setWindowTitle(tr("Modify Device Configuration Information"));

    // An address shows what fits the mask (the IP field is wider than a dotted address).
    auto addressBox = [this](const QString &address) {
        auto *box = new QLineEdit(this);
        box->setInputMask(QLatin1String(AddressMask));
        box->setText(address);
        return box;
    };
    auto portBox = [this](int port) {
        auto *box = new QLineEdit(QString::number(port), this);
        box->setValidator(new QIntValidator(1, 65535, box));
        return box;
    };

    m_nameBox = new QLineEdit(DtText::get(m_record.name), this);
    m_nameBox->setEnabled(false);
    m_ipBox = addressBox(DtText::get(m_record.ip));
    m_maskBox = addressBox(DtText::get(m_record.mask));
    m_gatewayBox = addressBox(DtText::get(m_record.gateway));
    // Remembers the text as the masked box gives it back, not as the record holds it, because
    // later comparisons are with the box. An empty gateway reads as "..." both times and so counts
    // as unchanged.
    m_shownGateway = m_gatewayBox->text();
    m_dnsBox = addressBox(DtText::get(m_record.dns));
    m_shownDns = m_dnsBox->text();
    m_httpPortBox = portBox(m_record.httpPort);
    m_rtspPortBox = portBox(m_record.rtspPort);
    m_dhcpBox = new QCheckBox(tr("DHCP Eanble"), this);
    m_dhcpBox->setChecked(m_record.dhcp != 0);
    m_userBox = new QLineEdit(QStringLiteral("admin"), this);
    m_passwordBox = new QLineEdit(this);
    m_passwordBox->setEchoMode(QLineEdit::Password);
    m_modifyButton = new QPushButton(tr("Modify"), this);
    m_busyLabel = new QLabel(tr("Modifying the device..."), this);
    m_busyLabel->setTextFormat(Qt::PlainText);
    m_busyLabel->hide();

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(10, 10, 10, 10);
    // onvifShows is false for the fields an ONVIF device does not get here. inputProblem() and
    // recordToSend() skip the same ones, so a field changed to visible needs changes there too.
    const struct
    {
        QString label;
        QLineEdit *box;
        bool onvifShows;
    } rows[] = {
        { tr("Device Name:"), m_nameBox, true },
        { tr("IP Address:"), m_ipBox, true },
        { tr("Subnet Mask"), m_maskBox, true },
        { tr("GateWay:"), m_gatewayBox, false },
        { tr("DNS:"), m_dnsBox, false },
        { tr("HTTP Port"), m_httpPortBox, false },
        { tr("RTSP Port:"), m_rtspPortBox, false },
    };
    int row = 0;
    for (const auto &entry : rows) {
        auto *label = new QLabel(entry.label, this);
        grid->addWidget(label, row, 0);
        grid->addWidget(entry.box, row, 1);
        if (isOnvif() && !entry.onvifShows) {
            label->hide();
            entry.box->hide();
        }
        ++row;
    }
    // The loop has used rows 0 to 6, hidden ones included, so the fixed rows start at 7; another
    // entry in the table above moves them all.
    grid->addWidget(m_dhcpBox, 7, 0);
    m_dhcpBox->setVisible(!isOnvif());
    grid->addWidget(new QLabel(tr("Username:"), this), 8, 0);
    grid->addWidget(m_userBox, 8, 1);
    grid->addWidget(new QLabel(tr("Password"), this), 9, 0);
    grid->addWidget(m_passwordBox, 9, 1);
    grid->addWidget(m_modifyButton, 10, 1);
    grid->addWidget(m_busyLabel, 11, 0, 1, 2);

    connect(m_modifyButton, &QPushButton::clicked, this, &CModifyDev::modifyDev);
    // accept() emits finished as well, but modifyDone() has cleared m_call by then, so a completed
    // call is not abandoned.
    connect(this, &QDialog::finished, this, &CModifyDev::abandonModify);
}

CModifyDev::~CModifyDev()
{
    // Covers a dialog that is deleted without having been closed: the completion function holds
    // this and must not run afterwards.
    abandonModify();
}

bool CModifyDev::isOnvif() const
{
    return m_record.vendor == DT_VENDOR_ONVIF;
}

QString CModifyDev::inputProblem() const
{
    // The first problem found is returned and the rest wait for the next try; an empty string
    // means the input can be sent.
    if (!DeviceInput::isIPv4Address(m_ipBox->text()))
        return tr("The IP address is not valid: it needs four numbers from 0 to 255.");
    if (!DeviceInput::isSubnetMask(m_maskBox->text()))
        return tr("The subnet mask is not valid: it needs four numbers from 0 to 255 whose bits "
                  "are ones from the left, then zeros.");
    if (!isOnvif()) {
        // Gateway and DNS are tested only if the user changed them, so a device that reported none
        // can still get a new IP address without an error about a box nobody touched.
        if (m_gatewayBox->text() != m_shownGateway
            && !DeviceInput::isIPv4Address(m_gatewayBox->text()))
            return tr("The gateway is not valid: it needs four numbers from 0 to 255.");
        if (m_dnsBox->text() != m_shownDns && !DeviceInput::isIPv4Address(m_dnsBox->text()))
            return tr("The DNS server is not valid: it needs four numbers from 0 to 255.");
        const QString ports
            = DeviceInput::portProblem(m_httpPortBox->text(), m_rtspPortBox->text());
        if (!ports.isEmpty())
            return ports;
    }
    return DeviceInput::credentialProblem(m_userBox->text(), m_passwordBox->text());
}

DT_DEVICE_NET_PARAM CModifyDev::recordToSend() const
{
    // The boxes' filler blanks are not part of an address.
    auto address = [](const QLineEdit *box) { return box->text().remove(QLatin1Char(' ')); };
    // Starting from the scanned record returns fields without a box, such as the vendor, as they
    // came. An untouched gateway or DNS likewise keeps the record's own content instead of the
    // masked "...".
    DT_DEVICE_NET_PARAM record = m_record;
    DtText::set(record.ip, address(m_ipBox));
    DtText::set(record.mask, address(m_maskBox));
    if (!isOnvif()) {
        if (m_gatewayBox->text() != m_shownGateway)
            DtText::set(record.gateway, address(m_gatewayBox));
        if (m_dnsBox->text() != m_shownDns)
            DtText::set(record.dns, address(m_dnsBox));
        record.httpPort = m_httpPortBox->text().toInt();
        record.rtspPort = m_rtspPortBox->text().toInt();
        record.dhcp = m_dhcpBox->isChecked() ? 1 : 0;
    }
    return record;
}

void CModifyDev::warn(const QString &text)
{
    CMessageBox::warning(this, text, { tr("warning"), tr("Ok"), QString() });
}

// m_nameBox is left out on purpose of its fixed state: it is disabled from the start, and
// setBusy(false) would make it editable.
void CModifyDev::setBusy(bool busy)
{
    // The boxes hold what goes out: they stay as they are until the connection has ended.
    for (QWidget *input :
        std::initializer_list<QWidget *> { m_ipBox, m_maskBox, m_gatewayBox, m_dnsBox,
            m_httpPortBox, m_rtspPortBox, m_dhcpBox, m_userBox, m_passwordBox, m_modifyButton })
        input->setEnabled(!busy);
    m_busyLabel->setVisible(busy);
}

void CModifyDev::abandonModify()
{
    // Makes a second run harmless, as when the dialog is closed first and destroyed later.
    if (!m_call)
        return;
    m_call->abandon();
    m_call = nullptr;
    setBusy(false);
}

void CModifyDev::modifyDev()
{
    if (m_call)
        return;
    const QString problem = inputProblem();
    if (!problem.isEmpty()) {
        warn(problem);
        return;
    }

    // To the address and port the scan reported: the typed address is what the device is told
    // to take, not where it is now.
    DT_DEVICE_PARAM device {};
    device.vendor = m_record.vendor;
    device.deviceType = m_record.deviceType;
    DtText::setBytes(device.address, DtText::bytes(m_record.ip));
    device.port = m_record.httpPort;
    DtText::set(device.user, m_userBox->text());
    DtText::set(device.password, m_passwordBox->text());
    DT_DEVICE_NET_PARAM record = recordToSend();

    setBusy(true);
    // The work function fills the Outcome and the completion function reads it. Shared ownership
    // keeps it alive for whichever runs last, independent of the dialog, and the work function
    // captures only copies, never this.
    auto outcome = std::make_shared<Outcome>();
    m_call = CDeviceCall::start(
        this,
        [device, record, outcome](const CDeviceCall &call) mutable {
            Outcome &out = *outcome;
            out.handle = DtSdkConnectDevice(&device, 1);
            qDebug() << "DtSdkConnectDevice: " << out.handle;
            // Without a handle there is nothing to log out of or close; every later path runs on
            // to the disconnect below.
            if (out.handle < 0)
                return;
            // A dialog closed meanwhile gets nothing more sent; what is open is closed.
            if (!call.isStopRequested()) {
                out.login = DtSdkLoginDevice(out.handle);
                qDebug() << "DtSdkLoginDevice: " << out.login;
                if (out.login >= 0) {
                    // Asked again because the login may have taken a while. Skipping the send
                    // still leads to the logout, which is due after any successful login.
                    if (!call.isStopRequested()) {
                        // The SDK copies the record before the call returns; the answer is not
                        // awaited, so no callback and no user value (the dialog may be gone).
                        out.set = DtSdkSetNetParam(
                            out.handle, DT_REQ_NET_PARAM_SET, &record, 1, nullptr, nullptr);
                        qDebug() << "DtSdkSetNetParam: " << out.set;
                    }
                    const int loggedOut = DtSdkLogoutDevice(out.handle);
                    qDebug() << "DtSdkLogoutDevice: " << loggedOut;
                }
            }
            // Comes last since the logout still needs the handle, and also runs after a refused
            // login.
            const int closed = DtSdkDisConnectDevice(out.handle);
            qDebug() << "DtSdkDisConnectDevice: " << closed;
        },
        [this, outcome] { modifyDone(*outcome); });
}

void CModifyDev::modifyDone(const Outcome &outcome)
{
    // Cleared before anything else, so that the accept() below finds no call to abandon and Modify
    // works again after a failure.
    m_call = nullptr;
    setBusy(false);
    // The tests follow the order of the steps, as login has a result only after a connection. A
    // failed connection or login leaves the dialog open with its entries, ready for another try.
    if (outcome.handle < 0) {
        warn(tr("Connecting device failed"));
        return;
    }
    if (outcome.login < 0) {
        warn(tr("User name or Password error"));
        return;
    }
    if (outcome.set < 0)
        warn(tr("Modification fails"));
    accept();
}

#include "moc_cmodifydev.cpp"
