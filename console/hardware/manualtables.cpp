/*
 * Holds what the manual tables share: building the frame and row fields, placing rows, and judging
 * the state of a row list. build returns the layout that insertRow later needs, with a stretch
 * that stays below the rows. Entry tables call renewEntryRows after a change, which rewrites the
 * shared pending lists, renews duplicate labels and answers whether the page may go on. Check
 * tables use the two counting functions at the end, which only read the rows.
 */
#include "manualtables.h"

#include "ccheckrow.h"
#include "centryrow.h"
#include "manualentry.h"
#include "service/cdeviceoperation.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QStyleOption>
#include <QVBoxLayout>

#include <algorithm>

namespace ManualTables {

RowFields createRowFields(QWidget *row, const QStringList &drivers)
{
    // The widgets belong to the row but are in no layout yet; placing them is left to the caller.
    RowFields fields {};
    fields.user = new QLineEdit(row);
    fields.user->setObjectName(QStringLiteral("edtHeadUser"));
    fields.user->setMaxLength(ManualEntry::TypedCredentialLength);
    fields.password = new QLineEdit(row);
    fields.password->setObjectName(QStringLiteral("edtHeadPass"));
    fields.password->setMaxLength(ManualEntry::TypedCredentialLength);
    fields.password->setEchoMode(QLineEdit::Password);
    fields.channels = new QLineEdit(QStringLiteral("1"), row);
    fields.channels->setObjectName(QStringLiteral("edtChnCount"));
    fields.channels->setValidator(new QIntValidator(1, 255, fields.channels));
    fields.driver = new QComboBox(row);
    fields.driver->setObjectName(QStringLiteral("edtHeadType"));
    fields.driver->addItems(drivers);
    return fields;
}

QVBoxLayout *build(QWidget *table, const QList<HeaderLabel> &headers)
{
    auto *header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(0);
    for (const HeaderLabel &h : headers) {
        auto *label = new QLabel(h.text, table);
        label->setObjectName(QString::fromLatin1(h.objectName));
        if (h.centred)
            label->setAlignment(Qt::AlignCenter);
        if (h.leftMargin)
            label->setContentsMargins(h.leftMargin, 0, 0, 0);
        header->addWidget(label);
    }
    // The rest of the header row, painted like the labels.
    auto *filler = new QLabel(table);
    filler->setObjectName(QStringLiteral("tbHeadFill"));
    header->addWidget(filler, 1);

    // Made without a parent because setWidget below hands it to the scroll area, which then owns
    // it.
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("saTBW"));
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(0);
    // Rows are inserted in front of this stretch, so it takes up the spare height and keeps them
    // at the top.
    contentLayout->addStretch(10);
    auto *scroll = new QScrollArea(table);
    scroll->setObjectName(QStringLiteral("saTB"));
    scroll->setWidget(content);
    // Without this the content would keep its own size instead of filling the viewport, and the
    // stretch would have no spare height to take.
    scroll->setWidgetResizable(true);

    auto *layout = new QVBoxLayout(table);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(header);
    layout->addWidget(scroll);
    return contentLayout;
}

QWidget *group(const QString &title, QWidget *table, QWidget *parent)
{
    auto *box = new QGroupBox(title, parent);
    auto *layout = new QVBoxLayout(box);
    layout->addWidget(table);
    return box;
}

void paintBackground(QWidget *table)
{
    QStyleOption option;
    // A plain QWidget subclass does not draw its style sheet background by itself, so it is drawn
    // here as a style primitive. The painter opens on the widget, so call this only from that
    // widget's paintEvent.
    option.initFrom(table);
    QPainter painter(table);
    table->style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, table);
}

void insertRow(QVBoxLayout *content, QWidget *row, int index)
{
    row->setObjectName(QStringLiteral("AutoTableModel"));
    // Inserting gives the row to the content widget as its parent, which then owns it.
    content->insertWidget(index, row);
    // Rows are made without a parent and placed here afterwards, so Qt's focus chain would
    // follow the moment each row came into the window: Tab left a row for the scroll area.
    // Chain the fields as they stand, row after row.
    QWidget *previous = nullptr;
    for (int i = 0; i < content->count(); ++i) {
        // The closing stretch has no widget, so it yields null here and is passed over.
        QWidget *shown = content->itemAt(i)->widget();
        QLayout *fields = shown ? shown->layout() : nullptr;
        for (int j = 0; fields && j < fields->count(); ++j) {
            QWidget *field = fields->itemAt(j)->widget();
            if (!field || !(field->focusPolicy() & Qt::TabFocus))
                continue;
            // previous is carried over from row to row, which links the last field of one row to
            // the first field of the next.
            if (previous)
                QWidget::setTabOrder(previous, field);
            previous = field;
        }
    }
}

namespace {

// Refills the shared lists with the keys of the rows other than left; namedOnly also drops rows
// with an empty key. With ports, both lists grow in the same step, so equal indexes belong to the
// same row. Without ports, pendingPorts keeps its former content.
void fillPending(
    const QList<CEntryRow *> &rows, const CEntryRow *left, bool withPorts, bool namedOnly)
{
    pendingAddresses.clear();
    if (withPorts)
        pendingPorts.clear();
    for (const CEntryRow *row : rows) {
        if (row == left || (namedOnly && row->key().isEmpty()))
            continue;
        pendingAddresses.append(row->key());
        if (withPorts)
            pendingPorts.append(row->portText());
    }
}

} // namespace

bool renewEntryRows(const QList<CEntryRow *> &rows, const CEntryRow *sender, bool withPorts)
{
    for (CEntryRow *row : rows) {
        // The lists are rebuilt for each row without that row, since its own key would otherwise
        // count as a duplicate of itself.
        fillPending(rows, row, withPorts, true);
        if (row != sender && !row->key().isEmpty())
            row->renewDuplicateLabel();
    }
    // The lists outlive this call, so they are left describing the rows other than the sender,
    // blank ones included. For keys "A", "" and "B" with "B" as sender, they end as "A" and "".
    fillPending(rows, sender, withPorts, false);

    // A row with a key but other fields missing blocks the page, while a blank row does not. One
    // complete row plus the blank last row gives true; a blank row alone gets past this loop but
    // fails the test below.
    for (const CEntryRow *row : rows) {
        if (!row->isComplete() && !row->key().isEmpty())
            return false;
    }
    return std::any_of(
        rows.cbegin(), rows.cend(), [](const CEntryRow *row) { return !row->key().isEmpty(); });
}

int connectedRows(const QList<CCheckRow *> &rows)
{
    return int(std::count_if(
        rows.cbegin(), rows.cend(), [](const CCheckRow *row) { return row->isConnected(); }));
}

bool allFinished(const QList<CCheckRow *> &rows)
{
    // An empty list counts as finished, because all_of is true when there is nothing to test.
    return std::all_of(
        rows.cbegin(), rows.cend(), [](const CCheckRow *row) { return row->isFinished(); });
}

} // namespace ManualTables
