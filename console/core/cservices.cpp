/*
 * Builds a page with a title above a four-column table, then hands the table to a row object that
 * does the remaining work.
 */
#include "cservices.h"

#include "cservicestable.h"
#include "pagetitle.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

CServices::CServices(QWidget *parent)
    : QWidget(parent)
{
    QLabel *title = Tarvex::pageTitle(tr("Service Control:"), this);

    m_table = new QTableWidget(0, 4, this);
    m_table->setHorizontalHeaderLabels(
        { tr("Service Name"), tr("Status"), tr("Service Start/Stop"), tr("Service Restart") });
    m_table->verticalHeader()->setVisible(false);
    m_table->verticalHeader()->setDefaultSectionSize(21);
    QHeaderView *header = m_table->horizontalHeader();
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column < 4; ++column) {
        header->setSectionResizeMode(column, QHeaderView::Fixed);
        header->resizeSection(column, 120);
    }

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 0, 10, 0);
    layout->setSpacing(0);
    layout->addWidget(title);
    layout->addWidget(m_table);

    // As a member, the row is destroyed before the QWidget base deletes the table, so polling ends
    // while the cells still exist.
    m_row = std::make_unique<CServicesTable>(m_table, this);
}

// Defined here because unique_ptr needs the complete CServicesTable to delete it.
CServices::~CServices() = default;

#include "moc_cservices.cpp"
