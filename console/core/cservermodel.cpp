#include "cservermodel.h"

#include "dttextfield.h"

#include <QCheckBox>
#include <QIntValidator>
#include <QLineEdit>
#include <QTableWidget>

namespace {

// The address field: at most 34 bytes of UTF-8 text and its terminator.
constexpr std::size_t AddressField = sizeof(DT_SERVER_INFO::internetAddress);

// The validator of a number field. While typing it lets a number beyond the range stand, as
// QIntValidator does; when the field is left, or Return pressed, with text it does not accept, it
// brings the text into the range: a number beyond a bound becomes that bound, anything else (an
// emptied field) the row's value. So the edit finishes, and the field never keeps showing a
// value that the row does not take.
class RangeValidator : public QIntValidator
{
public:
    RangeValidator(int bottom, int top, int rowValue, QObject *parent)
        : QIntValidator(bottom, top, parent)
        , m_rowValue(rowValue)
    {
    }

    // The value the row holds for this field, kept here rather than read from the row, which
    // goes before the table that owns the field.
    void setRowValue(int value) { m_rowValue = value; }

    void fixup(QString &input) const override
    {
        bool isNumber = false;
        const qlonglong number = locale().toLongLong(input, &isNumber);
        input = QString::number(isNumber ? qBound(qlonglong(bottom()), number, qlonglong(top()))
                                         : qlonglong(m_rowValue));
    }

private:
    int m_rowValue;
};

// `field` carries a RangeValidator, created here without const; the line edit only hands it out
// as const.
void setRowValue(QLineEdit *field, int value)
{
    static_cast<RangeValidator *>(const_cast<QValidator *>(field->validator()))->setRowValue(value);
}

} // namespace

int CServerModel::portRule(int port)
{
    return (port < 1025 && port != 80 && port != 554) ? 1025 : port;
}

CServerModel::CServerModel(const DT_SERVER_INFO &record, QTableWidget *table)
    : QWidget(nullptr)
    , m_record(record)
{
    const int row = table->rowCount();
    table->setRowCount(row + 1);

    m_name = new QLineEdit(DtText::get(m_record.name));
    m_name->setMaxLength(21);
    m_localPort = new QLineEdit(QString::number(m_record.localPort));
    m_localPort->setValidator(new RangeValidator(0, 65535, m_record.localPort, m_localPort));
    m_internetAccess = new QCheckBox;
    m_internetAccess->setChecked(m_record.internetAccess != 0);
    m_internetAddress = new QLineEdit(DtText::get(m_record.internetAddress));
    m_internetPort = new QLineEdit(QString::number(portRule(m_record.internetPort)));
    m_internetPort->setValidator(
        new RangeValidator(0, 65535, portRule(m_record.internetPort), m_internetPort));
    m_maxClients = new QLineEdit(QString::number(m_record.maxClients));
    m_maxClients->setValidator(new RangeValidator(0, 500, m_record.maxClients, m_maxClients));
    m_internetAddress->setEnabled(m_internetAccess->isChecked());
    m_internetPort->setEnabled(m_internetAccess->isChecked());

    table->setCellWidget(row, NameColumn, m_name);
    table->setCellWidget(row, LocalPortColumn, m_localPort);
    table->setCellWidget(row, InternetAccessColumn, m_internetAccess);
    table->setCellWidget(row, InternetAddressColumn, m_internetAddress);
    table->setCellWidget(row, InternetPortColumn, m_internetPort);
    table->setCellWidget(row, MaxClientsColumn, m_maxClients);

    for (QLineEdit *edit : { m_name, m_localPort, m_internetAddress, m_internetPort, m_maxClients })
        connect(edit, &QLineEdit::editingFinished, this, &CServerModel::textCheck);
    connect(m_internetAccess, &QCheckBox::stateChanged, this, &CServerModel::netCheck);
}

CServerModel::~CServerModel() = default;

void CServerModel::netCheck(int state)
{
    Q_UNUSED(state);
    const bool checked = m_internetAccess->isChecked();
    m_internetAddress->setEnabled(checked);
    m_internetPort->setEnabled(checked);
    // Compared as on/off: a stored value other than 1 still means on.
    if (checked != (m_record.internetAccess != 0)) {
        m_record.internetAccess = checked ? 1 : 0;
        emit isChange();
    }
}

void CServerModel::textCheck()
{
    auto *edit = qobject_cast<QLineEdit *>(sender());
    if (edit == m_name) {
        if (m_name->text().isEmpty())
            m_name->setText(DtText::get(m_record.name));
        if (m_name->text() != DtText::get(m_record.name)) {
            DtText::set(m_record.name, m_name->text());
            emit isChange();
        }
    } else if (edit == m_localPort || edit == m_internetPort) {
        const int port = portRule(edit->text().toInt());
        edit->setText(QString::number(port));
        int32_t &stored = edit == m_localPort ? m_record.localPort : m_record.internetPort;
        setRowValue(edit, port);
        if (port != stored) {
            stored = port;
            emit isChange();
        }
    } else if (edit == m_internetAddress) {
        // Longer text is cut at a character boundary and shown as it will be stored.
        const QByteArray utf8 = m_internetAddress->text().toUtf8();
        const std::size_t fitting = DtText::fittingLength(utf8, AddressField);
        if (fitting < std::size_t(utf8.size()))
            m_internetAddress->setText(QString::fromUtf8(utf8.left(int(fitting))));
        if (m_internetAddress->text() != DtText::get(m_record.internetAddress)) {
            DtText::set(m_record.internetAddress, m_internetAddress->text());
            emit isChange();
        }
    } else if (edit == m_maxClients) {
        const int clients = qMax(1, m_maxClients->text().toInt());
        m_maxClients->setText(QString::number(clients));
        setRowValue(m_maxClients, clients);
        if (clients != m_record.maxClients) {
            m_record.maxClients = clients;
            emit isChange();
        }
    }
}

#include "moc_cservermodel.cpp"
