/*
 * Keeps the found devices as a list of row widgets, m_rows, whose order is the order on screen,
 * and spreads them over block widgets stacked in a scroll area. addRow appends a row and placeRow
 * puts it in its block; sortBy reorders the list and places every row again. Rows beyond the first
 * block get their widgets later, for instance when scrolling or sorting calls buildRowsInView.
 * m_byAddress maps an address to a row pointer, not to a position, so a sort leaves it valid,
 * while updateRow and clearRows have to keep it in step.
 */
#include "cdevicetable.h"

#include "cautotablemodel.h"
#include "dttextfield.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOption>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

// Also the number of rows addRow builds at once, so a larger value means more widgets made up
// front as well as bigger blocks.
constexpr int RowsPerBlock = 32;

// The values are indexes into m_sortLabels, which eventFilter hands to sortBy, so they must follow
// the order of the first five headers.
enum SortKey { Manufacturer, Model, Channels, Address, Port };

bool lessThan(int key, const CAutoTableModel *a, const CAutoTableModel *b)
{
    const DT_DEVICE_PARAM da = a->device();
    const DT_DEVICE_PARAM db = b->device();
    switch (key) {
    case Manufacturer:
        return da.vendor < db.vendor;
    case Model:
        return da.deviceType < db.deviceType;
    case Channels:
        return da.channelCount < db.channelCount;
    case Address:
        return CCredentialScope::ipv4Number(DtText::get(da.address))
            < CCredentialScope::ipv4Number(DtText::get(db.address));
    default:
        return da.httpPort < db.httpPort;
    }
}

} // namespace

CDeviceTable::CDeviceTable(QWidget *parent)
    : QWidget(parent)
{
    struct HeaderText
    {
        QString text;
        const char *name;
        bool centred;
    };
    const HeaderText headers[] = {
        { tr("Manufacturers"), "dtdevice", true },
        { tr("Model"), "dtType", false },
        { tr("Channels"), "dtCount", false },
        { tr("IP"), "dtIP", true },
        { tr("Port"), "dtPort", false },
        { tr("Username"), "dtUsername", false },
        { tr("Password"), "dtPassword", false },
        { tr("Check"), "dtState", false },
    };
    auto *header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(0);
    for (const HeaderText &h : headers) {
        auto *label = new QLabel(h.text, this);
        label->setObjectName(QString::fromLatin1(h.name));
        if (h.centred)
            label->setAlignment(Qt::AlignCenter);
        header->addWidget(label);
        // The size is read before the append, so the labels from Manufacturers to Port get the
        // filter and the three after them do not sort.
        if (m_sortLabels.size() < 5) {
            m_sortLabels.append(label);
            label->installEventFilter(this);
        }
    }

    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("saTBW"));
    m_contentLayout = new QVBoxLayout(m_content);
    m_contentLayout->setContentsMargins(0, 0, 0, 0);
    m_contentLayout->setSpacing(0);
    // Blocks are inserted before this stretch, which stays last and keeps a short list at the top.
    m_contentLayout->addStretch(10);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("saTB"));
    scroll->setWidget(m_content);
    scroll->setWidgetResizable(true);
    m_scroll = scroll;
    // Rows scrolled into view are built before they are painted.
    connect(scroll->verticalScrollBar(), &QScrollBar::valueChanged, this,
        &CDeviceTable::buildRowsInView);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(header);
    layout->addWidget(scroll);

    // Over the first header label, outside every layout.
    m_selectAll = new QCheckBox(this);
    m_selectAll->setChecked(true);
    m_selectAll->setFixedSize(16, 16);
    // No layout has run yet, so the label is still at (0, 0) and the box lands at (2, 7).
    m_selectAll->move(m_sortLabels.first()->pos() + QPoint(2, 7));
    connect(m_selectAll, &QCheckBox::clicked, this, &CDeviceTable::allSelect);
}

CDeviceTable::~CDeviceTable()
{
    // The rows go while m_rows, m_blocks and this class's event filter still exist; the base
    // destructor would delete them after the members.
    clearRows();
}

void CDeviceTable::setScanRanges(const QList<QPair<quint32, quint32>> &ranges)
{
    m_scope.setRanges(ranges);
}

void CDeviceTable::addRow(DT_DEVICE_PARAM device, DT_DEVICE_NET_PARAM network)
{
    if (m_rows.isEmpty())
        m_scope.setLocalSubnets(CCredentialScope::readLocalSubnets());
    auto *row = new CAutoTableModel(device, network, this, m_scope);
    const QString address = DtText::get(device.address);
    // The first row added with an address keeps the entry; a later duplicate is still shown but
    // not found by address.
    if (!m_byAddress.contains(address))
        m_byAddress.insert(address, row);
    row->setObjectName(QStringLiteral("AutoTableModel"));
    connect(row, &CAutoTableModel::changeSelCount, this, &CDeviceTable::changeCount);
    row->m_fieldWatcher = this;
    if (m_rows.size() < RowsPerBlock) {
        // The first rows fill the view at once; the others are made as they come into view.
        row->ensureBuilt();
    } else {
        // A row without widgets has no size of its own to offer, so it borrows the first row's
        // hints and takes up a like space in the layout.
        row->m_unbuiltSizeHint = m_rows.first()->sizeHint();
        row->m_unbuiltMinimumSizeHint = m_rows.first()->minimumSizeHint();
    }
    m_rows.append(row);
    placeRow(int(m_rows.size()) - 1);
}

// Row 70 goes to block 2, position 6 (70 / 32 and 70 % 32). Rows must be placed in ascending
// order: a block is made just when its index equals the number of blocks, and a position counts on
// the rows before it being there. Inserting the row also makes the block its parent, which sortBy
// and buildRowsInView rely on.
void CDeviceTable::placeRow(int index)
{
    const int block = index / RowsPerBlock;
    if (block == m_blocks.size()) {
        auto *widget = new QWidget(m_content);
        auto *layout = new QVBoxLayout(widget);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        m_contentLayout->insertWidget(block, widget);
        m_blocks.append(widget);
    }
    auto *layout = static_cast<QVBoxLayout *>(m_blocks.at(block)->layout());
    layout->insertWidget(index % RowsPerBlock, m_rows.at(index));
}

void CDeviceTable::updateRow(DT_DEVICE_PARAM device, DT_DEVICE_NET_PARAM network, int row)
{
    if (row < 0 || row >= m_rows.size())
        return;
    CAutoTableModel *refilled = m_rows.at(row);
    const QString before = DtText::get(refilled->device().address);
    const QString after = DtText::get(device.address);
    refilled->setDevice(device, network);
    if (before == after)
        return;
    // When two rows share the old address and the entry belongs to the other one, it is still
    // right and stays.
    if (m_byAddress.value(before) == refilled) {
        m_byAddress.remove(before);
        // Another row with the old address, if any, is found again.
        for (CAutoTableModel *other : std::as_const(m_rows)) {
            if (other != refilled && DtText::get(other->device().address) == before) {
                m_byAddress.insert(before, other);
                break;
            }
        }
    }
    if (!m_byAddress.contains(after))
        m_byAddress.insert(after, refilled);
}

void CDeviceTable::clearRows()
{
    // Empty the list first: deleting a row hides its "Go", whose event filter walks the list.
    const QList<CAutoTableModel *> rows = std::exchange(m_rows, {});
    m_byAddress.clear();
    for (CAutoTableModel *row : rows) {
        // An unbuilt row has no button or field to take the filter from.
        if (!row->isBuilt())
            continue;
        row->m_goButton->removeEventFilter(this);
        row->m_userEdit->removeEventFilter(this);
    }
    // Rows from the end: each block's layout then drops its last item.
    for (auto it = rows.crbegin(); it != rows.crend(); ++it)
        delete *it;
    // Emptying m_blocks lets the next addRow start again with block 0.
    for (QWidget *block : std::exchange(m_blocks, {})) {
        m_contentLayout->removeWidget(block);
        delete block;
    }
}

int CDeviceTable::rowCount() const
{
    return m_rows.size();
}

DT_DEVICE_PARAM CDeviceTable::rowDevice(int row) const
{
    return m_rows.at(row)->device();
}

int CDeviceTable::rowOfAddress(const QString &address) const
{
    // An unknown address gives a null pointer and so -1, which updateRow ignores. The position is
    // looked up afresh because a sort may have moved the row.
    CAutoTableModel *const row = m_byAddress.value(address);
    return row ? int(m_rows.indexOf(row)) : -1;
}

bool CDeviceTable::isRowChecked(int row) const
{
    return m_rows.at(row)->isChecked();
}

void CDeviceTable::allSelect()
{
    const bool tick = m_selectAll->isChecked();
    for (CAutoTableModel *row : std::as_const(m_rows)) {
        // Rows already in the wanted state are passed over, so that selChange runs just for a real
        // change.
        if (!row->m_state.selectable || row->isChecked() == tick)
            continue;
        row->setTicked(tick);
        row->selChange();
    }
}

// Every row leaves its layout before the first is placed again, otherwise the positions placeRow
// computes would count rows still in their old places. The blocks themselves are reused, as the
// number of rows does not change.
void CDeviceTable::sortBy(int key)
{
    for (CAutoTableModel *row : std::as_const(m_rows))
        row->parentWidget()->layout()->removeWidget(row);
    // std::sort is not stable: rows with equal keys may change places among themselves.
    std::sort(m_rows.begin(), m_rows.end(),
        [key](const CAutoTableModel *a, const CAutoTableModel *b) { return lessThan(key, a, b); });
    for (int i = 0; i < m_rows.size(); ++i)
        placeRow(i);
    // Layouts normally run later, from the event loop. They are run now, the outer one first,
    // because buildRowsInView reads the geometry of blocks and rows.
    m_content->layout()->activate();
    for (QWidget *block : std::as_const(m_blocks))
        block->layout()->activate();
    buildRowsInView();
}

// Blocks outside the view are skipped whole, so the cost of a scroll step follows the blocks and
// the rows near the view. A row's geometry is relative to its block: a row at 60 in a block at 960
// is at 1020 in the content, and a view from 1000 to 1300 shows it.
void CDeviceTable::buildRowsInView()
{
    const QRect view(0, m_scroll->verticalScrollBar()->value(), m_content->width(),
        m_scroll->viewport()->height());
    for (QWidget *block : std::as_const(m_blocks)) {
        if (!block->geometry().intersects(view))
            continue;
        // The block's layout is among its children too, hence the cast.
        for (QObject *child : block->children()) {
            auto *row = qobject_cast<CAutoTableModel *>(child);
            if (row && !row->isBuilt() && row->geometry().translated(block->pos()).intersects(view))
                row->ensureBuilt();
        }
    }
}

// From the last row the focus wraps to the first, with no check of its field. From another row it
// goes to the next one below that shows a user field; false when there is none, and the caller
// then lets the event take its normal course. isVisible() does not depend on the scroll position,
// so rows scrolled out of view count.
bool CDeviceTable::moveFocusAfter(int row)
{
    if (row == m_rows.size() - 1) {
        m_rows.first()->focusUserField();
        return true;
    }
    for (int i = row + 1; i < m_rows.size(); ++i) {
        CAutoTableModel *next = m_rows.at(i);
        // A row not built yet shows its field once built, if it asks for credentials.
        const bool fieldShows = next->isBuilt()
            ? next->m_userEdit->isVisible()
            : next->isVisible() && next->m_state.asksForCredentials;
        if (fieldShows) {
            next->focusUserField();
            return true;
        }
    }
    return false;
}

bool CDeviceTable::eventFilter(QObject *watched, QEvent *event)
{
    // For anything but a label the cast gives null, which is not in the list, so key is -1.
    const int key = m_sortLabels.indexOf(qobject_cast<QLabel *>(watched));
    if (key >= 0 && event->type() == QEvent::MouseButtonPress) {
        if (static_cast<QMouseEvent *>(event)->buttons() == Qt::LeftButton)
            sortBy(key);
        return QWidget::eventFilter(watched, event);
    }
    // Shift+Tab arrives as Key_Backtab and keeps its usual effect.
    const bool tab = event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Tab;
    if (tab || event->type() == QEvent::Hide) {
        for (int i = 0; i < m_rows.size(); ++i) {
            if (m_rows.at(i)->m_goButton != watched)
                continue;
            // True swallows the event, so that Qt does not move the focus a second time on Tab.
            return moveFocusAfter(i) || QWidget::eventFilter(watched, event);
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CDeviceTable::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    // A QWidget subclass gets its style sheet background and border just when it draws this
    // primitive itself.
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
