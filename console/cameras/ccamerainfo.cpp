/*
 * Fills a two-level tree of devices and their cameras and plays the camera picked in it. A change
 * of the current item reaches showChangeItem(), which reads the kind stored in the item, switches
 * the stacked page and stops or starts the preview. The tree keeps only names, so startPreview()
 * and the properties dialog look the camera up again by its text. A save in the dialog comes back
 * through refreshData(), which empties and refills the tree.
 */
#include "ccamerainfo.h"

#include "ccameraproperties.h"
#include "core/tarvexglobals.h"
#include "dtshared.h"
#include "dttextfield.h"
#include "service/cdatalist.h"
#include "videownd.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QVarLengthArray>

#include <cstring>

namespace {

QIcon treeIcon(const char *file)
{
    return QIcon(
        Tarvex::programFile(QStringLiteral("/Skin/Management/tree/") + QLatin1String(file)));
}

} // namespace

// The tree, the preview and the stack must all exist before initTree() runs at the end, because a
// change of the current item during filling would land in showChangeItem(), which uses all three.
CCameraInfo::CCameraInfo(QWidget *parent)
    : QWidget(parent)
{
    auto *top = new QLabel(this);
    top->setObjectName(QStringLiteral("top"));

    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("trCFGDeviceList"));
    m_tree->setHeaderLabels({ tr("Select Camera") });
    m_tree->setFocusPolicy(Qt::NoFocus);

    auto *explanation = new QLabel(
        tr("<p>Expansion hardware device, and select then cameras one by one to adjust the video "
           "settings.<br>\t\t\t\t\t\t\t\tCamera settings are stored in the camera as soon as they "
           "are changed.<br>\t\t\t\t\t\t\t\tExiting this wizard before it is completed will not "
           "undo these changes.</p>"),
        this);
    explanation->setWordWrap(true);
    explanation->setAlignment(Qt::AlignTop);

    auto *group = new QGroupBox(tr("Video settings and preview"), this);
    auto *grid = new QGridLayout(group);
    auto *hint = new QLabel(
        tr("To access the video settings for this camera click the below button."), group);
    hint->setWordWrap(true);
    grid->addWidget(hint, 0, 0, Qt::AlignTop);
    auto *open = new QPushButton(tr("Open Settings Dialog..."), group);
    open->setObjectName(QStringLiteral("btnOpenSet"));
    connect(open, &QPushButton::clicked, this, &CCameraInfo::setCamera);
    grid->addWidget(open, 1, 0, Qt::AlignTop | Qt::AlignCenter);
    m_preview = new VideoWnd(false, group);
    m_preview->setTab(PV::TabLive);
    // The preview spans ten rows and two columns beside the hint and the button, so its height
    // does not push those two apart.
    grid->addWidget(m_preview, 0, 1, 10, 2);

    connect(m_tree, &QTreeWidget::currentItemChanged, this, &CCameraInfo::showChangeItem);
    m_stack = new QStackedWidget(this);
    m_stack->addWidget(explanation);
    m_stack->addWidget(group);
    m_stack->setCurrentIndex(0);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(top);
    auto *body = new QHBoxLayout;
    layout->addLayout(body);
    body->setContentsMargins(10, 10, 10, 10);
    body->setSpacing(10);
    body->addWidget(m_tree);
    body->addWidget(m_stack);

    initTree(m_tree);
}

CCameraInfo::~CCameraInfo()
{
    // The preview's SDK tasks end before the window that draws them goes.
    m_preview->autoStop();
}

void CCameraInfo::stopPreview()
{
    m_preview->autoStop();
}

// Appends to the tree and clears nothing: a caller that refills it must call clear() first, as
// refreshData() does, or every device appears twice.
void CCameraInfo::initTree(QTreeWidget *tree)
{
    const QIcon deviceIcon = treeIcon("4.png");
    const QIcon cameraIcon = treeIcon("5.png");
    DT_DEVICE_PARAM deviceFilter;
    std::memset(&deviceFilter, 0, sizeof deviceFilter);
    const auto devices = DataAccess::devices(DT_REQ_DEVICE_GET_ALL, &deviceFilter, 0);
    // Every channel in one read, each device's found by its key, instead of one read per device:
    // the same children in the same order as reading a device's channels by its key gives (the
    // key's bytes up to the first NUL; an empty key selects none).
    DT_CHANNEL_PARAM channelFilter;
    std::memset(&channelFilter, 0, sizeof channelFilter);
    const auto channels = DataAccess::channels(DT_REQ_DEVICE_GET_ALL, &channelFilter, 0);
    // Holds pointers into the channel list, so it must not outlive that list. With channels keyed
    // A, B, A the map gives A the first and third channel and B the second, and each group keeps
    // the order of the list. Up to 16 cameras per device fit without a separate allocation.
    QHash<QByteArray, QVarLengthArray<const DT_CHANNEL_PARAM *, 16>> byDevice;
    byDevice.reserve(channels.count());
    for (const DT_CHANNEL_PARAM &channel : channels)
        byDevice[DtText::bytes(channel.deviceKey)].append(&channel);
    for (const DT_DEVICE_PARAM &device : devices) {
        auto *deviceItem = new QTreeWidgetItem(tree, { DtText::get(device.name) });
        deviceItem->setIcon(0, deviceIcon);
        // The kind decides what showChangeItem() and setCamera() do with the item. DeviceItem is
        // 0, which is also what toInt() gives for an item without this data, so such an item would
        // count as a device.
        deviceItem->setData(0, Qt::UserRole, int(DeviceItem));

        // Uses constFind() because operator[] would insert an empty group for each device without
        // channels. Channels with an empty device key share one group under the empty key, and the
        // test below keeps them from being hung under a device whose guid is empty.
        const auto found = byDevice.constFind(DtText::bytes(device.guid));
        if (found == byDevice.cend() || found.key().isEmpty())
            continue;
        for (const DT_CHANNEL_PARAM *channel : *found) {
            auto *cameraItem = new QTreeWidgetItem(deviceItem, { DtText::get(channel->name) });
            cameraItem->setIcon(0, cameraIcon);
            cameraItem->setData(0, Qt::UserRole, int(CameraItem));
        }
    }
}

void CCameraInfo::showChangeItem(QTreeWidgetItem *current, QTreeWidgetItem *previous)
{
    Q_UNUSED(previous);
    // Clearing the tree can leave no current item; the shown page and the preview are then left to
    // the caller.
    if (!current)
        return;
    switch (current->data(0, Qt::UserRole).toInt()) {
    case DeviceItem:
        m_stack->setCurrentIndex(0);
        stopPreview();
        break;
    case CameraItem:
        m_stack->setCurrentIndex(1);
        stopPreview();
        startPreview(current->text(0));
        break;
    default:
        break;
    }
}

// Reads the channels afresh, so the disabled state is the stored one and not that of the time the
// tree was filled. The first channel with the name wins, so two cameras of the same name would
// both play the first. An unknown name, or a channel whose device is not found, leaves the preview
// stopped.
void CCameraInfo::startPreview(const QString &cameraName)
{
    stopPreview();
    DT_CHANNEL_PARAM channelFilter;
    std::memset(&channelFilter, 0, sizeof channelFilter);
    const auto channels = DataAccess::channels(DT_REQ_DEVICE_GET_ALL, &channelFilter, 0);
    DT_CHANNEL_PARAM *channel = nullptr;
    for (int i = 0; i < channels.count(); ++i) {
        if (DtText::get(channels.items()[i].name) == cameraName) {
            channel = channels.items() + i;
            break;
        }
    }
    if (!channel)
        return;

    DT_DEVICE_PARAM deviceFilter;
    std::memset(&deviceFilter, 0, sizeof deviceFilter);
    // Copies as many bytes as the guid field holds, so deviceKey must be at least that large. The
    // rest of the filter is zero apart from the owner set next.
    std::memcpy(deviceFilter.guid, channel->deviceKey, sizeof deviceFilter.guid);
    DtText::set(deviceFilter.ownerGuid, QStringLiteral(DT_OWNER_SERVER_GUID));
    const auto devices = DataAccess::devices(DT_REQ_DEVICE_GET, &deviceFilter, 1);
    for (int i = 0; i < devices.count(); ++i) {
        // The window copies both records: the two lists go back when this function returns.
        if (channel->state.disabled)
            m_preview->showInfoText(VideoWnd::InfoChannelDisabled);
        else
            m_preview->startRealPlay(devices.items() + i, 1, channel);
    }
}

// Checks the kind again because this is a public slot that can be called while a device, or
// nothing, is current. The dialog is modal and lives on the stack, so it is gone when this
// returns.
void CCameraInfo::setCamera()
{
    QTreeWidgetItem *current = m_tree->currentItem();
    if (!current || current->data(0, Qt::UserRole).toInt() != CameraItem)
        return;
    CCameraProperties properties(current->text(0), this);
    // Qt calls slots in the order of connection: the tree is rebuilt before this page's own
    // dataChange() goes out, so its receivers find the new names. The rebuild happens inside
    // exec() and deletes the current item, which must therefore not be used after that call.
    connect(&properties, &CCameraProperties::dataChange, this, &CCameraInfo::refreshData);
    connect(&properties, &CCameraProperties::dataChange, this, &CCameraInfo::dataChange);
    properties.exec();
}

// Pointers to tree items taken before this call are invalid after it, and the earlier selection is
// not restored.
void CCameraInfo::refreshData()
{
    // Clearing the tree reports no current item, which stops nothing; the camera that played may
    // just have been renamed or switched off.
    stopPreview();
    m_tree->clear();
    initTree(m_tree);
    // Needed because showChangeItem() returns without switching pages when no item is current.
    m_stack->setCurrentIndex(0);
}

#include "moc_ccamerainfo.cpp"
