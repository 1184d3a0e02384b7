#include "crecordset.h"

#include "crecordandarchive.h"
#include "csavepathmodel.h"
#include "ramodel.h"
#include "storagebychannel.h"
#include "storagepageframe.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

constexpr std::initializer_list<int> TemplateWidths { 60, 100, 180, 180, 140 };
constexpr std::initializer_list<int> CameraWidths { 60, 100, 180, 180, 140, 99 };

} // namespace

CRecordSet::CRecordSet(QWidget *parent)
    : QWidget(parent)
    , m_model(std::make_unique<CRAModel>(
          QStringList { tr("Apply\nTemplate"), tr("Camera"), tr("Recording Path"),
              tr("Archiving Path"), tr("Recording stream"), tr("Retention Time") }))
    , m_delegate(std::make_unique<CRADelegate>())
{
    // The tabs are part of the text's translation source; as rich text they show as one space.
    auto *top = new QLabel(
        tr("<P>&nbsp;&nbsp;Select recording and archiving path for each camera. "
           "\t\t\t\t\t\t\t\tIf you select other paths than the current paths of the cameras,"
           "<br>\t\t\t\t\t\t\t\t&nbsp;&nbsp;what to do with any existing re cordings when the "
           "wizard finishes.</p>"));
    top->setObjectName(QStringLiteral("top"));
    top->setTextFormat(Qt::RichText);
    top->setWordWrap(true);

    m_templateTable = new QTableWidget(0, 6);
    m_templateTable->setHorizontalHeaderLabels({ QString(), QString(), tr("Recording Path"),
        tr("Archiving Path"), tr("Recording stream"), tr("Retention Time") });
    m_templateTable->setMaximumHeight(60);
    StoragePageFrame::setUpTable(m_templateTable, TemplateWidths);
    m_template = std::make_unique<CSavePathModel>(QString(), tr("Template->"), m_templateTable);

    // All rows go in before the view sees the model, then one reset: a view told of every row
    // on its own would lay itself out once per row.
    const StorageByChannel storage(StorageByChannel::Read::AllAtOnce);
    StoragePageFrame::forEachChannel(
        QString(), 1, [this, &storage](const QString &key, const QString &name) {
            CRecordAndArchive::appendRows(m_model.get(), storage, key, name);
        });
    m_model->refresh();
    m_cameraTable = new QTableView;
    m_cameraTable->setEditTriggers(QAbstractItemView::AllEditTriggers);
    m_cameraTable->setModel(m_model.get());
    m_cameraTable->setItemDelegate(m_delegate.get());
    // Fixed widths: sizing the columns to their contents would measure every cell of every row.
    StoragePageFrame::setUpTable(m_cameraTable, CameraWidths);
    // A path wider than its cell keeps its start and its last folder, which tells rows apart.
    // Wrapped at its slashes it would show only its first line in the one-line rows.
    m_cameraTable->setWordWrap(false);
    m_cameraTable->setTextElideMode(Qt::ElideMiddle);

    auto *selectAll = new QPushButton(tr("Select All"));
    auto *clearAll = new QPushButton(tr("Clear All"));
    auto *apply = new QPushButton(tr("Apply"));
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addWidget(selectAll);
    buttonRow->addWidget(clearAll);
    buttonRow->addStretch(10);
    buttonRow->addWidget(new QLabel(tr("Apply template on selected cameras:")));
    buttonRow->addWidget(apply);

    auto *group = new QGroupBox(tr("Recording and archiving"));
    auto *groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(m_templateTable);
    groupLayout->addWidget(m_cameraTable);
    groupLayout->addLayout(buttonRow);

    auto *groupFrame = new QHBoxLayout;
    groupFrame->setContentsMargins(10, 10, 10, 10);
    groupFrame->addWidget(group);
    auto *pageLayout = new QVBoxLayout(this);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->setSpacing(0);
    pageLayout->addWidget(top);
    pageLayout->addLayout(groupFrame);

    connect(selectAll, &QPushButton::clicked, this, &CRecordSet::SelectSAllItem);
    connect(clearAll, &QPushButton::clicked, this, &CRecordSet::ClearSAllItem);
    connect(apply, &QPushButton::clicked, this, &CRecordSet::ApplySItem);
}

CRecordSet::~CRecordSet()
{
    // The views go first: an editor still open in the camera table hands its value to the
    // delegate and the model as it closes, and both must still be there.
    delete m_cameraTable;
    delete m_templateTable;
}

void CRecordSet::SelectSAllItem()
{
    CRecordAndArchive::setApplyFlags(m_model.get(), true);
}

void CRecordSet::ClearSAllItem()
{
    CRecordAndArchive::setApplyFlags(m_model.get(), false);
}

void CRecordSet::ApplySItem()
{
    CRecordAndArchive::applyTemplate(this, m_model.get(), m_template->editors());
}

#include "moc_crecordset.cpp"
