#include "csetcamera.h"

#include "ccamerainfo.h"
#include "core/cmessagebox.h"
#include "core/ctextinfo.h"
#include "core/wizardframe.h"
#include "crecordset.h"
#include "cstorageinfo.h"
#include "dtshared.h"
#include "dttextfield.h"
#include "ramodel.h"
#include "service/cdatalist.h"
#include "service/cdeviceoperation.h"
#include "storagerecordedit.h"
#include "vrmodel.h"

#include <QHash>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>

#include <cstring>
#include <vector>

namespace {

enum Page { HeaderPage, CameraPage, RecordingPage, PathsPage };

// The record's embedded schedule for a camera recording in `mode` on the schedule shown as
// `shown`: none for always and never, else a whole copy of the first listed schedule of that name.
// With no list, or no schedule of that name, the record keeps the one it was read with.
void fillSchedule(DT_STORAGE_INFO &record, int mode, const QString &shown,
    const CDataList<DT_SCHEDULES_INFO_LIST> &schedules, const QString &translatedAlways)
{
    if (schedules.isEmpty())
        return;
    if (mode == DT_RECORD_MODE_ALWAYS || mode == DT_RECORD_MODE_NEVER) {
        std::memset(&record.schedule, 0, sizeof record.schedule);
        return;
    }
    const QString name = shown == translatedAlways ? QStringLiteral(DT_SCHEDULE_ALWAYS) : shown;
    for (const DT_SCHEDULES_INFO &schedule : schedules) {
        if (DtText::get(schedule.name) == name) {
            record.schedule = schedule;
            return;
        }
    }
}

} // namespace

using namespace StorageRecordEdit;

CSetCamera::CSetCamera(QWidget *parent)
    : QDialog(parent)
    , m_header(new CTextInfo(
          tr("<p><span style=\"font-size: 18px;font-weight:bold;\">Configure Video and "
             "Recording</p>"),
          tr("<p>Running this wizard will configure the following<br>\n"
             "\t\t\t\t\t  &nbsp;&nbsp;&nbsp;.Video quality<br>\n"
             "\t\t\t\t\t  &nbsp;&nbsp;&nbsp;.Online schedule<br>\n"
             "\t\t\t\t\t  &nbsp;&nbsp;&nbsp;.Live and recording frame rate<br>\n"
             "\t\t\t\t\t  &nbsp;&nbsp;&nbsp;.Record path<br>\n"
             "\t\t\t\t\t  &nbsp;&nbsp;&nbsp;.Archived schedules and path<br>\n"
             "\t\t\t\t\t  &nbsp;&nbsp;&nbsp;.Retention time (recording storage period)</p>")))
    , m_pages(new QStackedWidget)
    , m_back(new QPushButton(tr("Back")))
    , m_next(new QPushButton(tr("Next")))
    , m_cancel(new QPushButton(tr("Cancel")))
{
    setWindowTitle(tr("Configure Video and Recording"));
    m_pages->addWidget(m_header);
    m_back->setEnabled(false);

    Tarvex::layOutWizard(this, m_pages, { m_back, m_next, m_cancel });
    for (QPushButton *button : { m_back, m_next, m_cancel }) {
        // No button answers Return from a field: a dialog would make the first of them (Back)
        // or the last one clicked its default, and Return on a value being typed would then go
        // back and drop the page's edits, or finish. The buttons take clicks and Space.
        button->setAutoDefault(false);
        button->setDefault(false);
        connect(button, &QPushButton::clicked, this, &CSetCamera::onBtnClick);
    }

    // Every way the dialog ends (Finish, Cancel, Escape, the window frame) passes here.
    connect(this, &QDialog::finished, this, [this] {
        if (m_changed) {
            m_changed = false;
            emit dataChange();
        }
    });
    // Wide enough for every column of the recording and paths tables.
    resize(1000, 600);
}

// The pages go with the stack; the camera page stops its preview as it goes.
CSetCamera::~CSetCamera() = default;

void CSetCamera::onBtnClick()
{
    if (sender() == m_next)
        next();
    else if (sender() == m_back)
        back();
    else if (sender() == m_cancel)
        reject();
}

void CSetCamera::next()
{
    m_back->setEnabled(true);
    switch (m_pages->currentIndex()) {
    case HeaderPage:
        m_camera = new CCameraInfo;
        connect(m_camera, &CCameraInfo::dataChange, this, [this] { m_changed = true; });
        m_pages->addWidget(m_camera);
        m_pages->setCurrentWidget(m_camera);
        break;
    case CameraPage:
        m_camera->stopPreview();
        m_recording = new CStorageInfo;
        m_pages->addWidget(m_recording);
        m_pages->setCurrentWidget(m_recording);
        break;
    case RecordingPage:
        m_paths = new CRecordSet;
        m_pages->addWidget(m_paths);
        m_pages->setCurrentWidget(m_paths);
        m_next->setText(tr("Finish"));
        break;
    case PathsPage:
        // A cell editor still open hands its value to the row as it loses the focus.
        m_paths->cameraTable()->setEnabled(false);
        m_paths->cameraTable()->setEnabled(true);
        setStorage();
        break;
    default:
        break;
    }
}

void CSetCamera::back()
{
    const int shown = m_pages->currentIndex();
    if (shown != HeaderPage) {
        if (shown == CameraPage)
            m_camera->stopPreview();
        QWidget *page = m_pages->widget(shown);
        m_pages->removeWidget(page);
        switch (shown) {
        case CameraPage:
            m_camera = nullptr;
            break;
        case RecordingPage:
            m_recording = nullptr;
            break;
        case PathsPage:
            m_paths = nullptr;
            break;
        default:
            break;
        }
        delete page;
        m_pages->setCurrentIndex(shown - 1);
        m_next->setText(tr("Next"));
    }
    if (shown < RecordingPage)
        m_back->setEnabled(false);
}

void CSetCamera::setStorage()
{
    DT_SCHEDULES_INFO scheduleFilter {};
    const auto schedules = DataAccess::schedules(DT_REQ_SCHEDULE_GET_ALL, &scheduleFilter, 0);

    // The first recording row of each camera name: two cameras of one name both take it.
    const CVRModel *recordingRows = m_recording->model();
    QHash<QString, const VR_Camera_Info *> recordingByName;
    recordingByName.reserve(recordingRows->count());
    for (int row = recordingRows->count() - 1; row >= 0; --row)
        recordingByName.insert(recordingRows->item(row)->name, recordingRows->item(row));

    const CRAModel *pathRows = m_paths->model();
    const QString always = tr("ALWAYS");
    std::vector<DT_STORAGE_INFO> records;
    records.reserve(std::size_t(pathRows->count()));
    for (int row = 0; row < pathRows->count(); ++row) {
        const RA_Camera_Info *paths = pathRows->item(row);
        DT_STORAGE_INFO record = paths->info;
        // A path that does not fit its field whole keeps the one read: a cut path is another
        // folder. The paths page refuses such paths, so this only guards the record.
        updateText(record.recordPath, paths->recPath);
        updateText(record.archivePath, paths->arcPath);
        record.recordStream = paths->stream;
        record.retentionMinutes = paths->retention;

        if (const VR_Camera_Info *recording = recordingByName.value(paths->name)) {
            record.recordMode = recording->mode;
            updateFlag(record.preRecord, recording->preRecord);
            record.preRecordSeconds = recording->preSeconds;
            updateFlag(record.postRecord, recording->postRecord);
            record.postRecordSeconds = recording->postSeconds;
            fillSchedule(record, recording->mode, recording->schedule, schedules, always);
        }
        records.push_back(record);
    }

    CDeviceOperation operation;
    const int result = operation.modifyStorage(records.data(), int(records.size()));
    // The server is not restarted here: the administrator is told and decides.
    if (result == DT_OP_DATABASE_FAILED)
        CMessageBox::information(this, tr("Database error, modify storage failure!"));
    else if (result == DT_OP_SERVER_FAILED)
        CMessageBox::information(this, tr("Server error, restart the server!"));
    m_changed = true;
    accept();
}

#include "moc_csetcamera.cpp"
