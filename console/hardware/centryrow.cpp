/*
 * Builds an entry row from the shared fields and keeps two facts about it current: whether its
 * fields are filled and whether it names a device already known. A subclass calls layOut with its
 * key fields, which connects the text fields to strChanged. That slot works out completeness,
 * emits btnState and only then looks for duplicates, so the order of its steps matters.
 */
#include "centryrow.h"

#include "cedit.h"
#include "manualtables.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

CEntryRow::CEntryRow(const QStringList &drivers, QWidget *parent)
    : QWidget(parent)
{
    const ManualTables::RowFields fields = ManualTables::createRowFields(this, drivers);
    m_user = fields.user;
    m_password = fields.password;
    m_channels = fields.channels;
    m_driver = fields.driver;
    m_duplicateLabel = new QLabel(tr("  Device already exists"), this);
    m_duplicateLabel->setObjectName(QStringLiteral("lbRepeat"));
    m_duplicateLabel->hide();
}

CEntryRow::~CEntryRow() = default;

// The slots connected here reach key() and completeFields(), which only the subclass implements,
// so the call belongs in the subclass's constructor or later.
void CEntryRow::layOut(const QList<QLineEdit *> &leading)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QLineEdit *field : leading)
        layout->addWidget(field);
    layout->addWidget(m_user);
    layout->addWidget(m_password);
    layout->addWidget(m_channels);
    layout->addWidget(m_driver);
    layout->addWidget(m_duplicateLabel);
    layout->addStretch(10);

    connect(m_driver, &QComboBox::currentIndexChanged, this, &CEntryRow::setChnEnabled);
    // value(0) is null for an empty list, and then no focus connection is made.
    if (auto *key = qobject_cast<CEdit *>(leading.value(0)))
        connect(key, &CEdit::focusIn, this, &CEntryRow::isClicked);
    for (QLineEdit *field : leading + QList<QLineEdit *> { m_user, m_password, m_channels })
        connect(field, &QLineEdit::textChanged, this, &CEntryRow::strChanged);
}

void CEntryRow::isClicked()
{
    if (m_clickCount++ == 0)
        emit clicked();
}

void CEntryRow::strChanged(const QString &text)
{
    // Every change counts, whatever the field now holds: the table renews the other rows
    // through renewDuplicateLabel, never through a field text of its own.
    Q_UNUSED(text);
    // The old answer is cleared before btnState goes out, so isReady does not report a duplicate
    // found for the previous text.
    m_duplicateLabel->hide();
    m_duplicate = 0;
    m_complete = !key().isEmpty() && !m_user->text().isEmpty() && !m_password->text().isEmpty()
        && !m_channels->text().isEmpty() && completeFields();
    // The table's checkState runs within this call and leaves the pending lists holding the
    // other rows, which the test below reads.
    emit btnState();
    renewDuplicateLabel();
}

void CEntryRow::renewDuplicateLabel()
{
    m_duplicateLabel->hide();
    m_duplicate = key().isEmpty() ? 0 : findDuplicate();
    switch (m_duplicate) {
    case -2:
        m_duplicateLabel->setText(tr("  Repeat to add equipment"));
        m_duplicateLabel->show();
        break;
    case -1:
        m_duplicateLabel->setText(tr("  Device already exists"));
        m_duplicateLabel->show();
        break;
    default:
        break;
    }
}

void CEntryRow::fixSingleChannel(bool fixed)
{
    // Once layOut has run, a changed text also runs strChanged, which renews completeness.
    if (fixed)
        m_channels->setText(QStringLiteral("1"));
    m_channels->setEnabled(!fixed);
}

Manual_Device_Info CEntryRow::commonInfo(const QString &key, int port) const
{
    // toInt gives 0 when the channel text is empty or not a number.
    return ManualEntry::make(key, port, m_user->text(), m_password->text(),
        m_driver->currentIndex(), m_channels->text().toInt());
}

#include "moc_centryrow.cpp"
