/*
 * Loads three pages for one camera name and, on OK, merges what they hold into one storage record
 * and one channel. The tree's current item picks the visible page through showSelectItem(), which
 * also ties the preview to the first page. setInfo() collects from the pages, reads the camera's
 * device, writes storage and device in that order, reports the outcome and then signals and
 * closes.
 */
#include "ccameraproperties.h"

#include "cgeneral.h"
#include "core/cmessagebox.h"
#include "core/crecordingserver.h"
#include "core/propertiesframe.h"
#include "crapathset.h"
#include "crecordproperties.h"
#include "dtshared.h"
#include "service/cdatalist.h"
#include "service/cdeviceoperation.h"

#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTreeWidget>

#include <cstring>

namespace {

// Position of the general page in the list handed to PropertiesFrame::layOut(); reordering that
// list means changing this too.
constexpr int GeneralPage = 0;

// The number in the item is used directly as the index into the page stack.
int pageOf(const QTreeWidgetItem *item)
{
    return item->data(0, Qt::UserRole).toInt();
}

} // namespace

CCameraProperties::CCameraProperties(const QString &cameraName, QWidget *parent)
    : QDialog(parent)
    , m_cameraName(cameraName)
    , m_general(new CGeneral)
    , m_recording(new CRecordProperties)
    , m_paths(new CRAPathSet)
{
    setWindowTitle(tr("Camera Properties"));
    m_general->showInfo(cameraName);
    m_recording->showInfo(cameraName);
    m_paths->showInfo(cameraName);

    const PropertiesFrame::Parts frame = PropertiesFrame::layOut(this, QStringLiteral("lWidget"),
        { { tr("General settings"), m_general }, { tr("Recording settings"), m_recording },
            { tr("Recording and Archiving Paths"), m_paths } });
    m_tree = frame.tree;
    m_pages = frame.pages;
    // Room for the longest page name beside the preview.
    frame.splitter->setSizes({ 220, 540 });
    // Connected before the first item is made current below; the other way round, the general page
    // would show without its preview starting.
    connect(m_tree, &QTreeWidget::currentItemChanged, this, &CCameraProperties::showSelectItem);
    connect(frame.ok, &QPushButton::clicked, this, &CCameraProperties::setInfo);
    // Showing the General page starts its preview.
    m_tree->setCurrentItem(m_tree->topLevelItem(GeneralPage));
    resize(760, 480);
}

// Covers closing by any button. The page is still alive here, since child widgets are deleted
// later, in the base class destructor.
CCameraProperties::~CCameraProperties()
{
    m_general->stopPreview();
}

void CCameraProperties::showSelectItem(QTreeWidgetItem *current, QTreeWidgetItem *previous)
{
    // Handled before the null test, so leaving the general page stops its preview even when no
    // item becomes current.
    if (previous && pageOf(previous) == GeneralPage)
        m_general->stopPreview();
    if (!current)
        return;
    if (pageOf(current) == GeneralPage)
        m_general->startPreview();
    m_pages->setCurrentIndex(pageOf(current));
}

void CCameraProperties::setInfo()
{
    DT_CHANNEL_PARAM channel {};
    m_general->getInfo(&channel);
    DT_STORAGE_INFO storage {};
    m_recording->getInfo(&storage);
    DT_STORAGE_INFO paths {};
    m_paths->getInfo(&paths);
    // The recording page supplies the base record and the paths page only these three fields;
    // anything else in its record is dropped. A further field edited on the paths page has to be
    // copied here as well.
    std::memcpy(storage.recordPath, paths.recordPath, sizeof storage.recordPath);
    std::memcpy(storage.archivePath, paths.archivePath, sizeof storage.archivePath);
    storage.retentionMinutes = paths.retentionMinutes;

    // Serves first as the filter, holding just the guid from the channel, and is then overwritten
    // by the device found. The inner block releases the list before the writes begin.
    DT_DEVICE_PARAM device {};
    std::memcpy(device.guid, channel.deviceKey, sizeof device.guid);
    bool deviceRead = false;
    {
        const auto devices = DataAccess::devices(DT_REQ_DEVICE_GET, &device, 1);
        for (const DT_DEVICE_PARAM &found : devices) {
            device = found;
            deviceRead = true;
        }
    }

    CDeviceOperation operation;
    // The two writes are independent: a storage failure does not keep the device from being
    // written.
    const int storageResult = operation.modifyStorage(&storage, 1);
    // A device that could not be read is not written: a zero-filled record would replace the
    // stored device (its address and log-in among them) on disk and on the recording server.
    const int deviceResult
        = deviceRead ? operation.modifyDevice(&device, 1, &channel, 1) : DT_OP_DATABASE_FAILED;

    if (storageResult == DT_OP_DATABASE_FAILED || deviceResult == DT_OP_DATABASE_FAILED) {
        QString message = tr("Database error ");
        if (storageResult == DT_OP_DATABASE_FAILED) {
            message += tr(",modify storage");
            CMessageBox::information(this, tr("Database error modify storage failure!"));
        }
        if (deviceResult == DT_OP_DATABASE_FAILED)
            message += tr(",modify device device");
        message += tr(" failure!");
        CMessageBox::information(this, message);
    }
    // A separate test and not an else, because one write can fail in the database while the other
    // fails at the server. Two server failures still cause one message and one restart.
    if (storageResult == DT_OP_SERVER_FAILED || deviceResult == DT_OP_SERVER_FAILED) {
        CMessageBox::information(this, tr("Server error, restart the server!"));
        CRecordingServer::restart();
    }
    // Sent before close(), so directly connected receivers reload while the opener is still
    // waiting in exec().
    emit dataChange();
    close();
}

#include "moc_ccameraproperties.cpp"
