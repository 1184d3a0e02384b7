/*
 * Collects what the device scan should cover: the local network and up to MaxRows ranges, one
 * CIPFilterModel row each. A change of the local box, of a row's validity or of the number of rows
 * ends in stateChange, whose first value says whether Next may be used. m_rows follows the order
 * of the rows on screen, and once it holds a row the local box no longer counts for that value.
 */
#include "cipfilter.h"

#include "cipfiltermodel.h"
#include "wizardpagelabels.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CIPFilter::CIPFilter(QWidget *parent)
    : QWidget(parent)
{
    m_layout = new QVBoxLayout(this);
    m_layout->setSpacing(10);
    m_layout->setContentsMargins(25, 30, 10, 0);

    QLabel *title
        = wizardPageTitle(tr("Where do you want Orvane to scan for hardware devices?"), this);
    QLabel *description = wizardPageDescription(
        tr("If you want to use cameras or other devices outside your local network,you can add "
           "additional IP addresses or IP ranges to be scanned."),
        this);

    m_scanLocal = new QCheckBox(tr("Scan local network"), this);
    m_scanLocal->setChecked(true);
    m_add = new QPushButton(tr("     Add the IP addresses or IP ranges to be scanned"), this);
    m_add->setObjectName(QStringLiteral("btnAddIPRange"));
    m_add->setCursor(Qt::PointingHandCursor);

    m_layout->addWidget(title);
    m_layout->addWidget(description);
    m_layout->addWidget(m_scanLocal);
    m_layout->addWidget(m_add, 0, Qt::AlignLeft);
    m_layout->addStretch(10);

    connect(m_scanLocal, &QCheckBox::stateChanged, this, &CIPFilter::btnState);
    connect(m_add, &QPushButton::clicked, this, &CIPFilter::addIPRange);
}

CIPFilter::~CIPFilter() = default;

bool CIPFilter::scanLocalNetwork() const
{
    return m_scanLocal->isChecked();
}

void CIPFilter::addIPRange()
{
    if (m_rows.size() >= MaxRows)
        return;
    // The row has no parent until insertWidget gives it one. With two rows present the index is 2
    // + 3 = 5, just above the Add button.
    auto *row = new CIPFilterModel;
    // Title, description and the local box come first; earlier rows sit above the new one.
    m_layout->insertWidget(int(m_rows.size()) + 3, row);
    m_rows.append(row);
    connect(row->selectBox(), &QCheckBox::stateChanged, this, &CIPFilter::delIPRange);
    connect(row, &CIPFilterModel::stateChanged, this, &CIPFilter::btnState);
    // The new row's address fields are still empty, so the page cannot be ready.
    emit stateChange(false, false);
}

void CIPFilter::btnState(int)
{
    if (m_rows.isEmpty()) {
        emit stateChange(m_scanLocal->isChecked(), false);
        return;
    }
    // True goes out first and false follows if a row is invalid, so a listener must take the last
    // signal as the answer.
    emit stateChange(true, false);
    for (const CIPFilterModel *row : std::as_const(m_rows)) {
        if (!row->isValid()) {
            emit stateChange(false, false);
            return;
        }
    }
}

void CIPFilter::delIPRange(int)
{
    // The row to remove is the parent of the box that sent the signal; without a sender nothing is
    // removed.
    const QObject *box = sender();
    if (!box)
        return;
    for (int i = 0; i < m_rows.size(); ++i) {
        CIPFilterModel *row = m_rows.at(i);
        if (row != box->parent())
            continue;
        m_rows.removeAt(i);
        row->hide();
        // The row's own box is still emitting: delete it once that signal has returned.
        row->deleteLater();
        break;
    }
    if (m_rows.isEmpty())
        emit stateChange(m_scanLocal->isChecked(), false);
    btnState(0);
}
