/*
 * The dialog lets each page edit its own rows and touches storage only on OK. The tree drives the
 * page stack: the selected item carries the page number. On OK the stored records and schedules
 * are read afresh, the rows of both camera pages are looked up by channel GUID and laid over
 * copies of the records, and the copies that differ go out together. The drive page takes no part
 * in that.
 */
#include "callstorageset.h"

#include "chardinfo.h"
#include "core/cmessagebox.h"
#include "core/crecordingserver.h"
#include "core/propertiesframe.h"
#include "crecordandarchive.h"
#include "cvideorecord.h"
#include "dtshared.h"
#include "dttextfield.h"
#include "ramodel.h"
#include "service/cdatalist.h"
#include "service/cdeviceoperation.h"
#include "storagerecordedit.h"
#include "vrmodel.h"

#include <QDebug>
#include <QHash>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTableView>
#include <QTreeWidget>

#include <cstring>
#include <vector>

using namespace StorageRecordEdit;

// The pages are created without a parent and are not deleted here, so they must sit in this
// dialog's widget tree for Qt to free them with it.
CAllStorageSet::CAllStorageSet(const QString &cameraName, QWidget *parent)
    : QDialog(parent)
    , m_paths(new CRecordAndArchive(cameraName))
    , m_recording(new CVideoRecord(cameraName))
    , m_drives(new CHardInfo)
    , m_cameraName(cameraName)
{
    setWindowTitle(tr("Recording and Storage Properties"));

    const PropertiesFrame::Parts frame = PropertiesFrame::layOut(this, QStringLiteral("rWidget"),
        { { tr("Recording and Archiving Paths"), m_paths }, { tr("Video Recording"), m_recording },
            { tr("Storage Information"), m_drives } });
    m_tree = frame.tree;
    m_pages = frame.pages;
    m_ok = frame.ok;
    m_cancel = frame.cancel;
    // The page names need little room; the camera tables want all the width there is.
    frame.splitter->setSizes({ 230, 770 });

    connect(m_tree, &QTreeWidget::currentItemChanged, this, &CAllStorageSet::showSelItem);
    connect(m_ok, &QPushButton::clicked, this, &CAllStorageSet::setStorage);
    // Comes after the connect above, so that selecting the first item runs showSelItem and brings
    // up its page.
    m_tree->setCurrentItem(m_tree->topLevelItem(0));
    // Wide enough for every column of both camera tables beside the page tree.
    resize(1000, 560);
}

CAllStorageSet::~CAllStorageSet() = default;

void CAllStorageSet::showSelItem(QTreeWidgetItem *current, QTreeWidgetItem *)
{
    // Qt passes null when the tree is left without a current item; the page then stays as it is.
    if (current)
        m_pages->setCurrentIndex(current->data(0, Qt::UserRole).toInt());
}

void CAllStorageSet::setStorage()
{
    // An editor still open in a table loses the focus and hands its value to the row.
    m_paths->cameraTable()->setEnabled(false);
    m_recording->cameraTable()->setEnabled(false);
    // Enabled again at once, since only the loss of focus was wanted. This must happen before the
    // rows are read below, or a value still being typed would be missed.
    m_paths->cameraTable()->setEnabled(true);
    m_recording->cameraTable()->setEnabled(true);

    DT_SCHEDULES_INFO scheduleFilter {};
    const auto schedules = DataAccess::schedules(DT_REQ_SCHEDULE_GET_ALL, &scheduleFilter, 0);
    DT_STORAGE_INFO storageFilter {};
    const auto stored = DataAccess::storage(DT_REQ_STORAGE_GET_ALL, &storageFilter, 0);
    if (!stored) {
        close();
        return;
    }

    // Both lookups point into the models' own rows, so the models must not change until the loop
    // is done. A record without a row, such as a camera left out by the name filter, finds null
    // and stays untouched.
    const auto pathRows = rowsByKey<CRAModel, const RA_Camera_Info>(m_paths->model());
    const auto recordingRows = rowsByKey<CVRModel, const VR_Camera_Info>(m_recording->model());
    const QString always = tr("ALWAYS");
    std::vector<DT_STORAGE_INFO> changed;
    for (const DT_STORAGE_INFO &record : stored) {
        DT_STORAGE_INFO copy = record;
        bool isChanged = false;
        const QByteArray key = DtText::bytes(copy.channelGuid);

        if (const RA_Camera_Info *row = pathRows.value(key)) {
            // Uses |= because each helper also writes into the copy. With ||, a changed path would
            // skip the later calls, and a retention raised from 1440 to 2880 in the same edit
            // would be lost.
            isChanged |= updateText(copy.recordPath, row->recPath);
            isChanged |= updateText(copy.archivePath, row->arcPath);
            isChanged |= setIfChanged(copy.retentionMinutes, row->retention);
            isChanged |= setIfChanged(copy.recordStream, row->stream);
        }

        if (const VR_Camera_Info *row = recordingRows.value(key)) {
            isChanged |= setIfChanged(copy.recordMode, row->mode);
            isChanged |= updateFlag(copy.preRecord, row->preRecord);
            isChanged |= setIfChanged(copy.preRecordSeconds, row->preSeconds);
            isChanged |= updateFlag(copy.postRecord, row->postRecord);
            isChanged |= setIfChanged(copy.postRecordSeconds, row->postSeconds);

            isChanged |= updateSchedule(copy, row->mode, row->schedule, schedules, always);
        }

        if (isChanged)
            changed.push_back(copy);
    }

    if (!changed.empty()) {
        for (const DT_STORAGE_INFO &record : changed)
            qDebug().noquote() << "modifyStorage:" << DtText::get(record.channelGuid)
                               << DtText::get(record.recordPath);
        CDeviceOperation operation;
        const int result = operation.modifyStorage(changed.data(), int(changed.size()));
        // This result means that the push was not tried; DT_OP_SERVER_FAILED means that the
        // database already holds the records. Other results close the dialog without a message.
        if (result == DT_OP_DATABASE_FAILED) {
            CMessageBox::information(this, tr("Database error, modify storage failure!"));
        } else if (result == DT_OP_SERVER_FAILED) {
            CMessageBox::information(this, tr("Server error, restart the server!"));
            CRecordingServer::restart();
        }
    }
    close();
}

#include "moc_callstorageset.cpp"
