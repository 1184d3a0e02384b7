/*
 * Shows one stored device on two pages and writes edited copies of its records back when OK is
 * pressed. The constructor builds the widgets, reads the records with load, fills the boxes with
 * showLoadedValues and only then connects the slots. Without m_loaded, OK is disabled and the name
 * check does nothing. While the user edits, the slots hold the name and the ticks to their rules,
 * and flags stop them from reacting to the dialog's own changes and warnings. changeDevInfo tests
 * ports and credentials, then hands the device and its channels to CDeviceOperation.
 */
#include "chardwareproperties.h"

#include "core/cmessagebox.h"
#include "devicecodes.h"
#include "deviceinput.h"
#include "dtshared.h"
#include "dttextfield.h"
#include "service/cdatalist.h"
#include "service/cdeviceoperation.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStackedLayout>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cstring>

namespace {

constexpr int NameLength = 21;
const char DefaultHttpPort[] = "80";
const char DefaultRtspPort[] = "554";

QLabel *rightAligned(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace

CHardwareProperties::CHardwareProperties(const QString &deviceKey, QWidget *parent)
    : QDialog(parent)
    , m_deviceKey(deviceKey)
{
    setWindowTitle(tr("Hardware Properties"));
    resize(750, 650);

    auto *top = new QLabel(this);
    top->setObjectName(QStringLiteral("top"));

    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("devSetTree"));
    m_tree->setHeaderHidden(true);
    m_tree->setFocusPolicy(Qt::NoFocus);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    const QStringList pageNames = { tr("Name and Video Channels"), tr("Network,Device Type") };
    // The page number travels in the item's user data, so the names must stand in the order in
    // which the pages are added below.
    for (int page = 0; page < pageNames.size(); ++page) {
        auto *item = new QTreeWidgetItem(m_tree, { pageNames.at(page) });
        item->setData(0, Qt::UserRole, page);
    }

    // Made without a parent, like the pages in it; they become the dialog's children when the
    // nested layouts join its main layout.
    m_pages = new QStackedLayout;
    m_pages->addWidget(buildNamePage());
    m_pages->addWidget(buildNetworkPage());

    // The tree as wide as its longest entry; the pages take the rest.
    int widest = 0;
    for (const QString &name : pageNames)
        widest = qMax(widest, m_tree->fontMetrics().horizontalAdvance(name));
    // With a longest text of 150 pixels, an indentation of 20 and a frame of 1, the width is 150 +
    // 20 + 2 + 16 = 188.
    m_tree->setFixedWidth(widest + m_tree->indentation() + 2 * m_tree->frameWidth() + 16);
    auto *body = new QGridLayout;
    body->addWidget(m_tree, 0, 0);
    body->addLayout(m_pages, 0, 1, 1, 5);
    body->setColumnStretch(1, 1);

    m_okButton = new QPushButton(tr("OK"), this);
    auto *cancel = new QPushButton(tr("Cancel"), this);
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(10, 10, 10, 10);
    buttons->addStretch(10);
    buttons->addWidget(m_okButton);
    buttons->addWidget(cancel);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(top);
    layout->addLayout(body);
    layout->addLayout(buttons);

    // Filling comes before the connections below, so setting the loaded ticks and texts runs none
    // of the slots.
    load();
    showLoadedValues();

    connect(m_tree, &QTreeWidget::currentItemChanged, this, &CHardwareProperties::ShowItem);
    connect(m_okButton, &QPushButton::clicked, this, &CHardwareProperties::changeDevInfo);
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);
    connect(m_nameBox, &QLineEdit::editingFinished, this, &CHardwareProperties::repDevInfo);
    // A name longer than the box allows is kept as loaded until the user edits it.
    connect(
        m_nameBox, &QLineEdit::textEdited, this, [this] { m_nameBox->setMaxLength(NameLength); });
    connect(m_defaultHttpBox, &QCheckBox::stateChanged, this, &CHardwareProperties::stateChanged);
    connect(m_defaultRtspBox, &QCheckBox::stateChanged, this, &CHardwareProperties::stateChanged);
    // Every change of a box counts, by mouse or by keyboard, not only clicks.
    connect(m_channelTable, &QTableWidget::itemChanged, this, &CHardwareProperties::itemCheck);
    // Selected after the connection, so ShowItem runs and brings up page 0.
    m_tree->setCurrentItem(m_tree->topLevelItem(0));
}

CHardwareProperties::~CHardwareProperties() = default;

QWidget *CHardwareProperties::buildNamePage()
{
    auto *page = new QWidget;
    auto *group = new QGroupBox(tr("Hardware name and video channels"), page);
    m_nameBox = new QLineEdit(group);
    m_nameBox->setMaxLength(NameLength);
    m_channelTable = new QTableWidget(0, 2, group);
    m_channelTable->setHorizontalHeaderLabels({ tr("Enable"), tr("Camera") });
    m_channelTable->verticalHeader()->setVisible(false);
    m_channelTable->horizontalHeader()->setStretchLastSection(true);
    m_channelTable->resizeColumnsToContents();

    auto *grid = new QGridLayout(group);
    grid->addWidget(rightAligned(tr("Hardware name:"), group), 0, 0);
    grid->addWidget(m_nameBox, 0, 1, 1, 2);
    grid->addWidget(m_channelTable, 1, 0, 10, 3);

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(group);
    return page;
}

QWidget *CHardwareProperties::buildNetworkPage()
{
    auto *page = new QWidget;

    m_networkGroup = new QGroupBox(tr("Network"), page);
    m_networkGroup->setContentsMargins(10, 10, 10, 0);
    m_addressBox = new QLineEdit(m_networkGroup);
    // Never enabled in this dialog: the address is only shown and, unless the device is P2P,
    // written back as loaded.
    m_addressBox->setEnabled(false);
    m_addressBox->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("(?:(?:25[0-5]|2[0-4]\\d|((1\\d{2})|([1-9]?\\d)))\\.){3}"
                                          "(?:25[0-5]|2[0-4]\\d|((1\\d{2})|([1-9]?\\d)))")),
        m_addressBox));
    m_httpPortBox = new QLineEdit(m_networkGroup);
    // The validator lets the box stand empty while typing, and text set by code is not held back
    // at all, so inputProblem looks at the ports again before saving.
    m_httpPortBox->setValidator(new QIntValidator(1, 65535, m_httpPortBox));
    m_rtspPortBox = new QLineEdit(m_networkGroup);
    m_rtspPortBox->setValidator(new QIntValidator(1, 65535, m_rtspPortBox));
    m_defaultHttpBox = new QCheckBox(tr("Use default HTTP port"), m_networkGroup);
    m_defaultRtspBox = new QCheckBox(tr("Use default RTSP port"), m_networkGroup);
    m_userBox = new QLineEdit(m_networkGroup);
    m_passwordBox = new QLineEdit(m_networkGroup);
    m_passwordBox->setEchoMode(QLineEdit::Password);

    auto *network = new QGridLayout(m_networkGroup);
    network->addWidget(rightAligned(tr("Address:"), m_networkGroup), 0, 0);
    network->addWidget(m_addressBox, 0, 1, 1, 2);
    network->addWidget(rightAligned(tr("HTTP port:"), m_networkGroup), 1, 0);
    network->addWidget(m_httpPortBox, 1, 1);
    network->addWidget(m_defaultHttpBox, 1, 2);
    network->addWidget(rightAligned(tr("RTSP port:"), m_networkGroup), 2, 0);
    network->addWidget(m_rtspPortBox, 2, 1);
    network->addWidget(m_defaultRtspBox, 2, 2);
    network->addWidget(rightAligned(tr("User name:"), m_networkGroup), 4, 0);
    network->addWidget(m_userBox, 4, 1, 1, 2);
    network->addWidget(rightAligned(tr("Password:"), m_networkGroup), 5, 0);
    network->addWidget(m_passwordBox, 5, 1, 1, 2);

    auto *typeGroup = new QGroupBox(tr("Device type"), page);
    typeGroup->setContentsMargins(10, 10, 10, 0);
    m_hardwareTypeBox = new QLineEdit(typeGroup);
    m_hardwareTypeBox->setEnabled(false);
    m_serialBox = new QLineEdit(typeGroup);
    m_serialBox->setEnabled(false);
    auto *type = new QGridLayout(typeGroup);
    type->addWidget(rightAligned(tr("Hardware type:"), typeGroup), 0, 0);
    type->addWidget(m_hardwareTypeBox, 0, 1, 1, 2);
    type->addWidget(rightAligned(tr("Serial number (Mac address):"), typeGroup), 2, 0);
    type->addWidget(m_serialBox, 2, 1, 1, 2);

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(m_networkGroup);
    layout->addWidget(typeGroup);
    layout->addStretch(1);
    return page;
}

// Fills the members only when all three reads succeed; after an early return m_loaded stays false
// and the members keep their empty defaults.
void CHardwareProperties::load()
{
    DT_DEVICE_PARAM filter {};
    DtText::set(filter.guid, m_deviceKey);
    DtText::set(filter.ownerGuid, QStringLiteral(DT_OWNER_SERVER_GUID));
    const auto devices = DataAccess::devices(DT_REQ_DEVICE_GET, &filter, 1);
    // Deleted since the summary was filled, or not readable: nothing to show or write back.
    if (devices.isEmpty())
        return;
    const DT_DEVICE_PARAM device = devices[0];

    // One filter record, so the count is 1 whatever the device's channel count.
    DT_CHANNEL_PARAM channelFilter {};
    std::memcpy(channelFilter.deviceKey, device.guid, sizeof channelFilter.deviceKey);
    const auto channels = DataAccess::channels(DT_REQ_DEVICE_GET, &channelFilter, 1);
    const DT_CHANNEL_PARAM all {};
    // The channels of the whole system, this device's included, because the limit applies to their
    // sum.
    const auto systemChannels = DataAccess::channels(DT_REQ_DEVICE_GET_ALL, &all, 0);
    // A failed read is not "no channels": saving would push the device without its channels,
    // and the limit would count from zero.
    if (channels.failed() || systemChannels.failed())
        return;

    m_device = device;
    m_loaded = true;
    m_loadedName = DtText::get(m_device.name);
    m_loadedHttpPort = QString::number(m_device.httpPort);
    m_loadedRtspPort = QString::number(m_device.rtspPort);
    m_channels.assign(channels.begin(), channels.end());
    for (const DT_CHANNEL_PARAM &channel : systemChannels) {
        if (channel.state.disabled == 0)
            ++m_enabledCount;
    }
}

// Table rows, m_channels and m_checked share one index here, and itemCheck relies on it to find
// the remembered state of a box.
void CHardwareProperties::showLoadedValues()
{
    if (!m_loaded) {
        m_okButton->setEnabled(false);
        return;
    }
    restoreName();

    m_settingChecks = true;
    m_channelTable->setRowCount(int(m_channels.size()));
    m_checked.clear();
    for (int row = 0; row < int(m_channels.size()); ++row) {
        const DT_CHANNEL_PARAM &channel = m_channels[size_t(row)];
        const bool enabled = channel.state.disabled == 0;
        auto *check = new QTableWidgetItem;
        check->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        check->setCheckState(enabled ? Qt::Checked : Qt::Unchecked);
        m_channelTable->setItem(row, EnableColumn, check);
        auto *name = new QTableWidgetItem(DtText::get(channel.name));
        name->setFlags(Qt::ItemIsEnabled);
        m_channelTable->setItem(row, CameraColumn, name);
        m_checked.push_back(enabled);
    }
    m_settingChecks = false;

    const QString serial = DtText::get(m_device.serial);
    // The serial number stands in for the address of a P2P device. setText is not held back by the
    // address validator, so an id that is no IP address still appears. Disabling the group also
    // locks the ports, user name and password, which are its children.
    if (isP2P()) {
        m_addressBox->setText(serial);
        m_serialBox->clear();
        m_networkGroup->setEnabled(false);
    } else {
        m_addressBox->setText(DtText::get(m_device.address));
        m_serialBox->setText(serial);
    }
    m_httpPortBox->setText(m_loadedHttpPort);
    m_rtspPortBox->setText(m_loadedRtspPort);
    m_userBox->setText(DtText::get(m_device.user));
    m_passwordBox->setText(DtText::get(m_device.password));
    m_hardwareTypeBox->setText(
        driverName(m_device.vendor) + QLatin1Char(' ') + deviceTypeName(m_device.deviceType));
}

bool CHardwareProperties::isP2P() const
{
    return m_device.deviceType == DT_DEVTYPE_P2P_IPC || m_device.deviceType == DT_DEVTYPE_P2P_NVR;
}

void CHardwareProperties::restoreName()
{
    // The limit is raised before the text is set, or a longer name would be cut: a name of 30
    // characters gives a limit of 30, one of 8 keeps 21. The first edit brings the limit back to
    // 21 and shortens a longer text to that.
    m_nameBox->setMaxLength(qMax(NameLength, int(m_loadedName.size())));
    m_nameBox->setText(m_loadedName);
}

// OK, Cancel, Escape and the window's close button all end here. The flag is set before
// QDialog::done hides the window, because the focus lost then can make the name box report
// editingFinished.
void CHardwareProperties::done(int result)
{
    m_closing = true;
    QDialog::done(result);
}

void CHardwareProperties::ShowItem(QTreeWidgetItem *current, QTreeWidgetItem *)
{
    if (current)
        m_pages->setCurrentIndex(current->data(0, Qt::UserRole).toInt());
}

// Runs when the name box loses the focus or Enter is pressed. An empty name is replaced by the
// loaded one without a message; a name in use is replaced with a warning. The loaded name itself
// passes without a lookup.
void CHardwareProperties::repDevInfo()
{
    // The warnings take the focus, which ends the editing once more; so does closing.
    if (sender() != m_nameBox || !m_loaded || m_checkingName || m_closing)
        return;
    const QString name = m_nameBox->text();
    if (name.isEmpty()) {
        restoreName();
        return;
    }
    if (name != m_loadedName && !CDeviceOperation::isNameUnused(false, name)) {
        m_checkingName = true;
        restoreName();
        CMessageBox::warning(this, tr("Name already exists, modify the invalid!"));
        m_checkingName = false;
    }
}

// Serves both boxes and tells them apart by the sender, so a direct call does nothing. With a
// loaded HTTP port of 8080, ticking shows 80 and locks the field; unticking brings back 8080, not
// a number typed before the tick. The locked field still holds the text that changeDevInfo saves.
void CHardwareProperties::stateChanged(int state)
{
    QLineEdit *box = nullptr;
    QString fixed;
    QString loaded;
    if (sender() == m_defaultHttpBox) {
        box = m_httpPortBox;
        fixed = QLatin1String(DefaultHttpPort);
        loaded = m_loadedHttpPort;
    } else if (sender() == m_defaultRtspBox) {
        box = m_rtspPortBox;
        fixed = QLatin1String(DefaultRtspPort);
        loaded = m_loadedRtspPort;
    } else {
        return;
    }
    const bool useDefault = state != Qt::Unchecked;
    box->setText(useDefault ? fixed : loaded);
    box->setEnabled(!useDefault);
}

// Keeps m_enabledCount and m_checked in step with the ticks. Unticking is accepted whatever the
// count, ticking only below DT_MAX_CHANNELS. With a limit of 256 and 256 channels enabled, a tick
// is taken back and the count stays; once another box is unticked the count is 255, and the tick
// is accepted and makes it 256 again.
void CHardwareProperties::itemCheck(QTableWidgetItem *item)
{
    if (m_settingChecks || !item || item->column() != EnableColumn)
        return;
    const int row = item->row();
    if (row < 0 || row >= int(m_checked.size()))
        return;
    const bool checked = item->checkState() == Qt::Checked;
    if (checked == m_checked[size_t(row)])
        return; // not a change of the box (its text or another role)
    if (!checked) {
        --m_enabledCount;
        m_checked[size_t(row)] = false;
        return;
    }
    if (m_enabledCount < DT_MAX_CHANNELS) {
        ++m_enabledCount;
        m_checked[size_t(row)] = true;
        return;
    }
    // setCheckState emits itemChanged again, and the flag makes that nested call return at once.
    // m_checked still holds false for the row, which matches the box once the tick is gone.
    m_settingChecks = true;
    item->setCheckState(Qt::Unchecked);
    m_settingChecks = false;
    CMessageBox::warning(this,
        tr("Have exceeded the maximum number of channels supported, please disable other "
           "channels"));
}

// Names one problem at a time: the credentials are tested only once the ports have passed.
QString CHardwareProperties::inputProblem() const
{
    // A P2P device's ports are not the user's to change: its Network group is disabled and the
    // ports stay as loaded.
    if (!isP2P()) {
        const QString ports
            = DeviceInput::portProblem(m_httpPortBox->text(), m_rtspPortBox->text());
        if (!ports.isEmpty())
            return ports;
    }
    return DeviceInput::credentialProblem(m_userBox->text(), m_passwordBox->text());
}

// Works on a copy, so m_channels keeps the loaded state. Only state.disabled changes, and it runs
// opposite to the box: ticked gives 0, unticked gives 1.
std::vector<DT_CHANNEL_PARAM> CHardwareProperties::editedChannels() const
{
    std::vector<DT_CHANNEL_PARAM> edited = m_channels;
    for (DT_CHANNEL_PARAM &channel : edited) {
        const QString name = DtText::get(channel.name);
        for (int row = 0; row < m_channelTable->rowCount(); ++row) {
            const QTableWidgetItem *camera = m_channelTable->item(row, CameraColumn);
            if (camera && camera->text() == name) {
                const QTableWidgetItem *box = m_channelTable->item(row, EnableColumn);
                channel.state.disabled = box->checkState() == Qt::Checked ? 0 : 1;
                break;
            }
        }
    }
    return edited;
}

// Only an input problem keeps the dialog open. After a save attempt dataChange goes out and the
// dialog closes whatever the result; a failure just adds the warning.
void CHardwareProperties::changeDevInfo()
{
    if (!m_loaded)
        return;
    const QString problem = inputProblem();
    if (!problem.isEmpty()) {
        CMessageBox::warning(this, problem);
        return;
    }

    // Starting from the loaded record keeps the fields that have no box to edit them, such as guid
    // and vendor.
    DT_DEVICE_PARAM device = m_device;
    DtText::set(device.name, m_nameBox->text());
    // The address box of a P2P device holds its serial number, so copying it back would overwrite
    // the stored address.
    if (!isP2P()) {
        DtText::set(device.address, m_addressBox->text());
        // toInt gives 0 for text that is not a number, so the ports must have passed inputProblem
        // first. The HTTP port fills both port and httpPort.
        device.port = m_httpPortBox->text().toInt();
        device.httpPort = device.port;
        device.rtspPort = m_rtspPortBox->text().toInt();
    }
    DtText::set(device.user, m_userBox->text());
    DtText::set(device.password, m_passwordBox->text());
    std::vector<DT_CHANNEL_PARAM> channels = editedChannels();

    // Set before the save, because the failure warning takes the focus and could start the name
    // check again. It is not cleared, as accept follows in every case.
    m_closing = true;
    CDeviceOperation operation;
    const int result = operation.modifyDevice(
        &device, 1, channels.empty() ? nullptr : channels.data(), int(channels.size()));
    if (result < 0)
        CMessageBox::warning(this, tr("Device information modify failed!"));
    emit dataChange();
    accept();
}

#include "moc_chardwareproperties.cpp"
