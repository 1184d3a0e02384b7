#include "movrel.h"

#include "alarmdatamanager.h"
#include "alarmmodel.h"
#include "alarmprocesswidget.h"

#include <QCheckBox>
#include <QColor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QSpacerItem>
#include <QHeaderView>
#include <QTableView>

namespace {

// The legend icons are the top-left 58x23 of the monitor logic's images; without that library
// the pixmap is null and the label stays empty.
QLabel *makeLegendIcon(const QString &path, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setFixedSize(58, 23);
    label->setAlignment(Qt::AlignCenter);
    const QPixmap image(path);
    if (!image.isNull())
        label->setPixmap(image.copy(0, 0, 58, 23));
    return label;
}

} // namespace

Movrel::Movrel(QWidget *parent)
    : QWidget(parent)
{
    m_unsettledLabel = makeLegendIcon(QStringLiteral(":/Resources/Unsettled.png"), this);
    m_settledLabel = makeLegendIcon(QStringLiteral(":/Resources/Settled.png"), this);

    m_linkageCheck = new QCheckBox(tr("Show Linkage Window"), this);
    m_suspensionCheck = new QCheckBox(tr("Show Suspension Window"), this);
    m_pauseCheck = new QCheckBox(tr("Pause Refreshing"), this);

    auto *legendLayout = new QHBoxLayout();
    legendLayout->setSpacing(0);
    legendLayout->addWidget(new QLabel(tr("Unsettled/Settled"), this));
    legendLayout->addItem(new QSpacerItem(60, 1, QSizePolicy::Minimum, QSizePolicy::Minimum));
    legendLayout->addWidget(m_unsettledLabel);
    legendLayout->addWidget(m_settledLabel);
    legendLayout->addStretch();
    legendLayout->addWidget(m_linkageCheck);
    legendLayout->addWidget(m_suspensionCheck);
    legendLayout->addWidget(m_pauseCheck);

    m_tableView = new QTableView(this);
    m_model = std::make_unique<AlarmModel>(nullptr);
    m_tableView->setModel(m_model.get());
    // The columns take the header's size hint (150 wide): at the view's default width of 100
    // "Processing Status" would be cut.
    m_tableView->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    auto *tableLayout = new QHBoxLayout();
    tableLayout->addWidget(m_tableView);

    m_processWidget = new AlarmProcessWidget(this);

    auto *pageLayout = new QGridLayout(this);
    pageLayout->addLayout(legendLayout, 0, 0);
    pageLayout->addLayout(tableLayout, 1, 0);
    pageLayout->addWidget(m_processWidget, 2, 0);

    QPalette pagePalette = palette();
    pagePalette.setColor(QPalette::All, QPalette::Window, QColor(30, 30, 30));
    setPalette(pagePalette);
    setAutoFillBackground(true);

    connect(AlarmDataManager::instance(), &AlarmDataManager::alarmDataChanged, this,
        &Movrel::onAlarmDataChanged);
}

Movrel::~Movrel()
{
    // The view goes later with the page's children; it must not keep the model it is losing.
    m_tableView->setModel(nullptr);
}

void Movrel::onAlarmDataChanged()
{
    if (!isVisible())
        return;
    m_model->setAlarmData(AlarmDataManager::instance()->alarmDatas());
    m_tableView->scrollToBottom();
}
