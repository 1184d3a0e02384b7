/*
 * Builds one row for an IP range (from, to and ports) and judges it again on each change of text.
 * strChanged copies the texts into m_from, m_to and m_ports only while the row is valid, so after
 * a bad edit they keep the last valid texts. stateChanged carries 1 for a valid row and 0
 * otherwise.
 */
#include "cipfiltermodel.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

CIPFilterModel::CIPFilterModel()
{
    // Four dot-separated parts of 0 to 255 without leading zeros; a prefix is accepted while
    // typing, anything that can never become such an address is refused.
    m_validator = new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("(?:(?:25[0-5]|2[0-4]\\d|((1\\d{2})|([1-9]?\\d)))\\.){3}"
                                          "(?:25[0-5]|2[0-4]\\d|((1\\d{2})|([1-9]?\\d)))")),
        this);

    // Starts ticked, so the first click unticks it, which CIPFilter takes as the request to remove
    // the row. It must stay a direct child of the row, since CIPFilter finds the row through the
    // box's parent.
    m_select = new QCheckBox(tr("From: "), this);
    m_select->setObjectName(QStringLiteral("cbSelect"));
    m_select->setChecked(true);

    m_fromEdit = new QLineEdit(this);
    m_toEdit = new QLineEdit(this);
    m_portEdit = new QLineEdit(QStringLiteral("80"), this);
    for (QLineEdit *edit : { m_fromEdit, m_toEdit, m_portEdit })
        edit->setObjectName(QStringLiteral("edtIpRanges"));
    m_fromEdit->setValidator(m_validator);
    m_toEdit->setValidator(m_validator);

    auto *toLabel = new QLabel(tr("To: "), this);
    auto *portLabel = new QLabel(tr("Port: "), this);
    for (QLabel *label : { toLabel, portLabel }) {
        label->setObjectName(QStringLiteral("lbIpRanges"));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    auto *tip = new QLabel(this);
    tip->setObjectName(QStringLiteral("tiplb"));
    tip->setToolTip(tr("Type port numbers separated\nby comma and/or port ranges\n"
                       "separated by hyphen.For\nexample 80,8080-8090,81."));

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_select);
    layout->addWidget(m_fromEdit);
    layout->addWidget(toLabel);
    layout->addWidget(m_toEdit);
    layout->addWidget(portLabel);
    layout->addWidget(m_portEdit);
    layout->addWidget(tip);
    layout->addStretch(10);

    for (QLineEdit *edit : { m_fromEdit, m_toEdit, m_portEdit })
        connect(edit, &QLineEdit::textChanged, this, &CIPFilterModel::strChanged);
}

CIPFilterModel::~CIPFilterModel() = default;

static bool isFourParts(const QString &address)
{
    const QStringList parts = address.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    if (parts.size() != 4)
        return false;
    for (const QString &part : parts) {
        if (part.isEmpty())
            return false;
    }
    return true;
}

void CIPFilterModel::strChanged(const QString &)
{
    const QString from = m_fromEdit->text();
    const QString to = m_toEdit->text();
    const QString ports = m_portEdit->text();
    if (from.isEmpty() || to.isEmpty() || ports.isEmpty() || !isFourParts(from)
        || !isFourParts(to)) {
        m_valid = false;
        emit stateChanged(0);
        return;
    }
    // Everything is stored before the signal, because CIPFilter reads isValid while handling it.
    m_valid = true;
    m_from = from;
    m_to = to;
    m_ports = ports;
    emit stateChanged(1);
}
