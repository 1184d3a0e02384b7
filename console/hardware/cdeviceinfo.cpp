#include "cdeviceinfo.h"

#include "chardwareproperties.h"
#include "core/cmessagebox.h"
#include "core/tarvexglobals.h"
#include "devicecodes.h"
#include "dttextfield.h"
#include "service/cdatalist.h"

#include <QDebug>
#include <QDesktopServices>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QTableWidgetItem *cell(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    // Shown, double-clicked, never selected or edited.
    item->setFlags(Qt::ItemIsEnabled);
    return item;
}

} // namespace

CDeviceInfo::CDeviceInfo(QWidget *parent)
    : QWidget(parent)
    , m_webIcon(Tarvex::programFile(QStringLiteral("/Skin/Management/Main/iexplore.png")))
{
    // The title's source text keeps its tabs: translations are looked up by this exact markup.
    auto *title = new QLabel(tr("<p style=\"font-size: 18px; font-weight:bold; "
                                "color:black;\">\t\t\t\t\t\t\t\t<br>Hardware Device "
                                "Summary:<br></p>"),
        this);
    title->setTextFormat(Qt::RichText);
    title->setWordWrap(true);
    title->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    title->setContentsMargins(30, 0, 30, 0);

    m_table = new QTableWidget(0, ColumnCount, this);
    m_table->setHorizontalHeaderLabels({ tr("Hardware Device Name"), tr("Video\nChannels"),
        tr("Address"), tr("WWW"), tr("Port"), tr("Device\nDriver") });
    m_table->verticalHeader()->setVisible(false);
    m_table->verticalHeader()->setDefaultSectionSize(21);
    m_table->horizontalHeader()->setStretchLastSection(true);
    sizeColumns();
    connect(m_table, &QTableWidget::itemDoubleClicked, this, &CDeviceInfo::setHardware);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 0, 10, 0);
    layout->setSpacing(0);
    layout->addWidget(title);
    layout->addWidget(m_table);
}

CDeviceInfo::~CDeviceInfo() = default;

void CDeviceInfo::showInfo(const QString &name)
{
    m_table->setRowCount(0);
    // A zeroed filter: every device, whatever server owns it.
    const DT_DEVICE_PARAM filter {};
    const auto devices = DataAccess::devices(DT_REQ_DEVICE_GET_ALL, &filter, 1);
    for (const DT_DEVICE_PARAM &device : devices) {
        const QString deviceName = DtText::get(device.name);
        if (!name.isEmpty() && deviceName != name)
            continue;
        const QString address = DtText::get(device.address);
        const QString link = device.httpPort != 0
            ? QStringLiteral("%1%2:%3").arg(QStringLiteral("http://"), address).arg(device.httpPort)
            : QStringLiteral("%1%2").arg(QStringLiteral("http://"), address);

        const int row = m_table->rowCount();
        m_table->setRowCount(row + 1);
        QTableWidgetItem *nameItem = cell(deviceName);
        nameItem->setData(Qt::UserRole, DtText::get(device.guid));
        m_table->setItem(row, NameColumn, nameItem);
        m_table->setItem(row, ChannelsColumn, cell(QString::number(device.channelCount)));
        m_table->setItem(row, AddressColumn, cell(address));
        QTableWidgetItem *linkItem = cell(QString());
        linkItem->setIcon(m_webIcon);
        linkItem->setData(Qt::UserRole, link);
        m_table->setItem(row, WebLinkColumn, linkItem);
        m_table->setItem(row, PortColumn, cell(QString::number(device.port)));
        m_table->setItem(row, DriverColumn, cell(driverName(device.vendor)));
        if (!name.isEmpty())
            break; // the first device of that name only
    }
    sizeColumns();
}

void CDeviceInfo::sizeColumns()
{
    // To the texts shown (ports and names are read whole), but the channel count and the address
    // columns keep their fixed widths.
    m_table->resizeColumnsToContents();
    m_table->setColumnWidth(ChannelsColumn, 80);
    m_table->setColumnWidth(AddressColumn, 140);
}

QUrl CDeviceInfo::webPageUrl(const QString &link)
{
    const QUrl url(link, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("http") || url.host().isEmpty())
        return QUrl();
    if (!url.userInfo().isEmpty() || !url.path().isEmpty() || url.hasQuery() || url.hasFragment())
        return QUrl();
    return url;
}

void CDeviceInfo::setHardware(QTableWidgetItem *item)
{
    if (!item)
        return;
    // Only texts leave the item: the dialog's save rebuilds the main window, which may refill
    // this table, and the item with it, before the dialog returns.
    if (item->column() == WebLinkColumn) {
        openWebPage(item->data(Qt::UserRole).toString());
        return;
    }
    const QTableWidgetItem *nameItem = m_table->item(item->row(), NameColumn);
    if (nameItem)
        openProperties(nameItem->data(Qt::UserRole).toString());
}

void CDeviceInfo::openWebPage(const QString &link)
{
    const QUrl url = webPageUrl(link);
    if (url.isEmpty()) {
        qWarning() << "device web link is not a plain http address; not opened:" << link;
        return;
    }
    // A desktop without a browser opens nothing; the double-click must not seem to be ignored.
    if (!QDesktopServices::openUrl(url)) {
        const QString page = url.toDisplayString();
        qWarning() << "No web browser could open the device's web page" << page;
        CMessageBox::warning(
            this, tr("No web browser could open the device's web page %1.").arg(page));
    }
}

void CDeviceInfo::openProperties(const QString &deviceKey)
{
    CHardwareProperties dialog(deviceKey, this);
    connect(&dialog, &CHardwareProperties::dataChange, this, &CDeviceInfo::dataChange);
    dialog.exec();
}

#include "moc_cdeviceinfo.cpp"
