/*
 * Puts a list of check boxes into a combo box and keeps three things in step with the ticks: the
 * summary text, the tool tip and whether the wizard may go on. A choice in the drop-down clicks
 * the entry's box, and that click, like one by mouse, ends in stateChanged(), which tells the "All
 * manufacturers" box from the protocol boxes by its sender. Nothing is stored beside the boxes:
 * selectedManufacturers() reads their state and texts afresh.
 */
#include "cmanufacturer.h"

#include "cdevlogincfg.h"
#include "devicecodes.h"
#include "dtshared.h"
#include "wizardpagelabels.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace {
// Entry 0 stands for all the others, which is why loops over the protocols start at AllEntry + 1.
constexpr int AllEntry = 0;
}

CManufacturer::CManufacturer(QWidget *parent)
    : QWidget(parent)
{
    m_summary = new QLineEdit(this);
    m_summary->setReadOnly(true);
    m_multiSegment = new QCheckBox(tr("Onvif multi net segment"), this);
    m_combo = new QComboBox(this);
    m_combo->setFixedWidth(300);
    m_list = new QListWidget(this);

    // The order sets the entry numbers, with the "all" text at AllEntry. The protocol texts are
    // also what selectedManufacturers() returns, so they must stay exactly what scanProtocolName()
    // gives.
    const QString texts[] = { tr("All manufacturers"), scanProtocolName(DT_VENDOR_OWN),
        scanProtocolName(DT_VENDOR_ONVIF) };
    for (int entry = 0; entry < 3; ++entry) {
        auto *item = new QListWidgetItem(m_list);
        item->setData(Qt::UserRole, entry);
        auto *box = new QCheckBox(texts[entry], this);
        box->setChecked(true);
        // The entry's own text is empty (the box shows it): size the entry for the box.
        item->setSizeHint(box->sizeHint() + QSize(0, 6));
        m_list->setItemWidget(item, box);
        connect(box, &QCheckBox::clicked, this, &CManufacturer::stateChanged);
    }

    // The list is both model and view, because the check boxes are attached to this widget's own
    // items. The model goes first: a QListWidget does not allow its model to be replaced, so the
    // combo box must already use that model when it gets the view.
    m_combo->setModel(m_list->model());
    m_combo->setView(m_list);
    m_combo->setEditable(true);
    // The combo box takes ownership of the edit; being read-only, it shows the summary but takes
    // no typing.
    m_combo->setLineEdit(m_summary);
    connect(m_combo, qOverload<int>(&QComboBox::activated), this, &CManufacturer::cbbChangeIndex);
    // Setting the model and the edit moved the current index, which wrote the empty item text.
    m_summary->setText(tr("All manufacturers"));

    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(10);
    layout->setContentsMargins(25, 30, 10, 0);
    QLabel *title = wizardPageTitle(tr("Scan only for hardware from certain manufacturers"), this);
    QLabel *description = wizardPageDescription(
        tr("Scanning for hardware devices may take several minutes. You can reduce the time by "
           "only selecting the manufactures(s) of the devices you want to add."),
        this);
    // The label is rich text, so the translated parts are escaped: a "<" or "&" in a translation
    // would otherwise be read as markup.
    auto *credentials = new QLabel(
        QStringLiteral("%1 <a href=\"setDefaultUser\">%2</a>")
            .arg(tr("Orvane will use the camera manufacturer's default user credentials "
                    "when scanning for cameras. if you have changed the user name and "
                    "password for the camera you should add them to this list:")
                     .toHtmlEscaped(),
                tr("User name and password").toHtmlEscaped()),
        this);
    credentials->setObjectName(QStringLiteral("lbDefaultUser"));
    credentials->setTextFormat(Qt::RichText);
    credentials->setWordWrap(true);
    connect(credentials, &QLabel::linkActivated, this, &CManufacturer::setDefaultUser);

    layout->addWidget(title);
    layout->addWidget(description);
    layout->addWidget(m_combo, 0, Qt::AlignLeft);
    layout->addWidget(m_multiSegment);
    layout->addStretch(7);
    layout->addWidget(credentials);
    layout->addStretch(2);
}

CManufacturer::~CManufacturer() = default;

QCheckBox *CManufacturer::entryBox(int entry) const
{
    // Null when the entry has no box, which cbbChangeIndex() allows for; the other callers pass
    // only entries that exist.
    return qobject_cast<QCheckBox *>(m_list->itemWidget(m_list->item(entry)));
}

bool CManufacturer::multiSegment() const
{
    return m_multiSegment->isChecked();
}

QString CManufacturer::selectedManufacturers() const
{
    QStringList ticked;
    // One ticked protocol gives its text without a comma, none gives an empty string, which
    // stateChanged() takes as nothing to scan.
    for (int entry = AllEntry + 1; entry < m_list->count(); ++entry) {
        const QCheckBox *box = entryBox(entry);
        if (box->isChecked())
            ticked.append(box->text());
    }
    return ticked.join(QLatin1Char(','));
}

void CManufacturer::stateChanged()
{
    // Check boxes set from here do not emit clicked(), so the two branches do not call each other.
    QCheckBox *all = entryBox(AllEntry);
    if (sender() == all) {
        const bool checked = all->isChecked();
        emit stateChange(checked, false);
        for (int entry = AllEntry + 1; entry < m_list->count(); ++entry)
            entryBox(entry)->setChecked(checked);
        m_summary->setText(checked ? tr("All manufacturers") : QStringLiteral(" "));
        m_combo->setToolTip(checked ? tr("All manufacturers") : QString());
        return;
    }
    const QString selected = selectedManufacturers();
    m_combo->setToolTip(selected);
    // The "all" box needs no change here: unticking the first of the two protocols has already
    // cleared it. The empty case must also leave before the count below, since splitting an empty
    // string still yields one part.
    if (selected.isEmpty()) {
        m_summary->setText(QStringLiteral(" "));
        emit stateChange(false, false);
        return;
    }
    // The added 1 stands for the "all" entry. Both protocols ticked make 2 + 1 = 3, the length of
    // the list; one makes 2, so its name is shown instead. This holds only while no protocol text
    // contains a comma.
    const bool everyEntry = selected.split(QLatin1Char(',')).size() + 1 == m_list->count();
    m_summary->setText(everyEntry ? tr("All manufacturers") : selected);
    all->setChecked(everyEntry);
    emit stateChange(true, false);
}

void CManufacturer::setDefaultUser(const QString &)
{
    CDevLoginCfg dialog(this);
    dialog.exec();
}

void CManufacturer::onItemClick(QListWidgetItem *item)
{
    if (item)
        cbbChangeIndex(m_list->row(item));
}

void CManufacturer::cbbChangeIndex(int index)
{
    // click() and not setChecked(), because only click() emits clicked() and so runs
    // stateChanged() with this box as the sender.
    if (QCheckBox *box = entryBox(index))
        box->click();
}
