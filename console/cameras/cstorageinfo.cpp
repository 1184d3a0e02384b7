/*
 * Builds a page with a template row above a table of storage records and leaves the work on the
 * rows to CVideoRecord's static helpers. The rows are read into m_model on construction, edited
 * there or overwritten from the template, and stay in memory until the page's owner reads them.
 * Schedule changes arrive by two routes, the template's upSch and a row editor's isChange, and
 * both end in initInfo, which reloads the lists, the template and the rows.
 */
#include "cstorageinfo.h"

#include "cgaldris.h"
#include "cstoragemodel.h"
#include "cvideorecord.h"
#include "storagepageframe.h"
#include "vrmodel.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The camera table's last column stretches; the template table's widths stop one before.
constexpr std::initializer_list<int> TemplateWidths { 60, 130, 140, 120, 90, 65, 90 };
constexpr std::initializer_list<int> CameraWidths { 60, 130, 140, 120, 90, 65, 90, 65 };

} // namespace

CStorageInfo::CStorageInfo(QWidget *parent)
    : QWidget(parent)
    , m_model(new CVRModel(
          { tr("Apply\nTemplate"), tr("Camera Name"), tr("Record on"), tr("Schedule"),
              tr("Pre-\nrecording"), tr("Second(s)"), tr("Post-\nrecording"), tr("Second(s)") },
          this))
    , m_delegate(new CVRDelegate(this))
{
    // Every widget is made with its final parent: moving a tree later polishes it again, the
    // template's combos with their own style sheets at a cost.
    auto *group = new QGroupBox(tr("Live and recording settings"), this);
    m_templateTable = new QTableWidget(0, 8, group);
    m_cameraTable = new QTableView(group);

    auto *top = new QLabel(
        tr("<P>&nbsp;&nbsp;Select liveand recording frame rate for each camera.<br>\t\t\t\t\t\t\t\t"
           "&nbsp;&nbsp;Select pre- and post- recording and length if recording on video motion "
           "detection.</p>"),
        this);
    top->setObjectName(QStringLiteral("top"));

    m_templateTable->setHorizontalHeaderLabels(
        { QString(), QString(), tr("Record on"), tr("Schedule"), tr("Pre-recording"),
            tr("Second(s)"), tr("Post-recording"), tr("Second(s)") });
    StoragePageFrame::setUpTable(m_templateTable, TemplateWidths);
    m_templateTable->setFixedHeight(60);
    // The template appends its row during construction, so the table must already exist with its
    // eight columns.
    m_template = std::make_unique<CStorageModel>(QString(), tr("Template->"), m_templateTable);
    connect(m_template.get(), &CStorageModel::upSch, this, &CStorageInfo::initInfo);

    // With all triggers on, one click opens a cell's editor; Qt's default would need a double
    // click.
    m_cameraTable->setEditTriggers(QAbstractItemView::AllEditTriggers);
    m_cameraTable->setModel(m_model);
    m_delegate->setScheduleList(CVideoRecord::scheduleList());
    connect(m_delegate, &CVRDelegate::showSchedule, this, &CStorageInfo::showSchedule);
    m_cameraTable->setItemDelegate(m_delegate);
    // Every column gets its width here: sizing them to their contents would measure every cell
    // of every row for nothing.
    StoragePageFrame::setUpTable(m_cameraTable, CameraWidths);

    // The empty name selects every camera.
    CVideoRecord::fillRows(m_model, QString());

    auto *selectAll = new QPushButton(tr("Select All"), group);
    auto *clearAll = new QPushButton(tr("Clear All"), group);
    auto *apply = new QPushButton(tr("Apply"), group);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addWidget(selectAll);
    buttonRow->addWidget(clearAll);
    buttonRow->addStretch(10);
    buttonRow->addWidget(new QLabel(tr("Apply template on selected cameras:"), group));
    buttonRow->addWidget(apply);

    auto *groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(m_templateTable);
    groupLayout->addWidget(m_cameraTable);
    groupLayout->addLayout(buttonRow);

    auto *pageLayout = new QVBoxLayout(this);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->setSpacing(0);
    pageLayout->addWidget(top);
    auto *groupFrame = new QHBoxLayout;
    groupFrame->setContentsMargins(10, 10, 10, 10);
    groupFrame->addWidget(group);
    pageLayout->addLayout(groupFrame);

    connect(selectAll, &QPushButton::clicked, this, &CStorageInfo::SelectSAllItem);
    connect(clearAll, &QPushButton::clicked, this, &CStorageInfo::ClearSAllItem);
    connect(apply, &QPushButton::clicked, this, &CStorageInfo::ApplySItem);
}

// m_template goes first, as a member; the QWidget base then deletes the children, among them the
// model and the tables.
CStorageInfo::~CStorageInfo() = default;

CGaldris *CStorageInfo::lastScheduleEditor() const
{
    // The QPointer turns null by itself once the editor is destroyed, so callers must test the
    // result.
    return m_lastEditor;
}

void CStorageInfo::SelectSAllItem()
{
    CVideoRecord::setApplyFlags(m_model, true);
}

void CStorageInfo::ClearSAllItem()
{
    CVideoRecord::setApplyFlags(m_model, false);
}

void CStorageInfo::ApplySItem()
{
    CVideoRecord::applyTemplate(m_model, *m_template);
}

void CStorageInfo::showSchedule(const QString &camera)
{
    // The editor comes back hidden and modal, with this page as its parent.
    CGaldris *editor = CVideoRecord::newScheduleEditor(m_model, camera, this);
    if (!editor)
        return;
    // Only the pointer is replaced: an editor opened earlier is not deleted here and stays
    // connected to initInfo.
    m_lastEditor = editor;
    connect(editor, &CGaldris::isChange, this, &CStorageInfo::initInfo);
    editor->show();
}

void CStorageInfo::initInfo()
{
    m_delegate->setScheduleList(CVideoRecord::scheduleList());
    m_template->initInfo();
    // The new rows come with their apply boxes off, so a selection made before the schedule change
    // has to be made again.
    CVideoRecord::fillRows(m_model, QString());
}

#include "moc_cstorageinfo.cpp"
