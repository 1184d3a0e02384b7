#include "qeditbox.h"

#include "ceditorfocus.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLineEdit>

namespace {

enum Unit { Day = 0, Hour = 1, Minute = 2 };

struct UnitBounds
{
    int minutes; // minutes per unit
    int maximum; // the largest number the field takes in this unit
};

// Days and hours both span 365 days; minutes span a tenth of that.
constexpr UnitBounds Bounds[] = { { 1440, 365 }, { 60, 8760 }, { 1, 52560 } };

} // namespace

QEditBox::QEditBox(QWidget *parent)
    : QWidget(parent)
    , m_number(new QLineEdit(this))
    , m_unit(new QComboBox(this))
    , m_validator(new QIntValidator(0, Bounds[Day].maximum, this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_number->setStyleSheet(QStringLiteral("QLineEdit{border-radius: 0;min-width:10;}"));
    // A new editor accepts 0 as well; the first change of unit installs the unit's own bounds.
    m_number->setValidator(m_validator);

    m_unit->setFixedWidth(60);
    m_unit->setStyleSheet(
        QStringLiteral("QComboBox{border-radius: 0;border-left:1px solid darkgray;}"));
    m_unit->addItem(tr("Day"));
    m_unit->addItem(tr("Hour"));
    m_unit->addItem(tr("Minute"));

    layout->addWidget(m_number);
    layout->addWidget(m_unit);
    // Focus given to the editor (an item view opening it in a cell) goes to the number.
    setFocusProxy(m_number);

    // The unit box is filled before these connections, so building the editor emits nothing.
    connect(m_number, &QLineEdit::editingFinished, this, qOverload<>(&QEditBox::textCheck));
    connect(m_number, &QLineEdit::textChanged, this, &QEditBox::textChanged);
    connect(m_unit, &QComboBox::currentTextChanged, this, &QEditBox::textChanged);
    // The combo box emits currentIndexChanged before currentTextChanged, so listeners of
    // textChanged read a number that is already clamped to the new unit.
    connect(m_unit, &QComboBox::currentIndexChanged, this, &QEditBox::lengthChange);

    // In a table cell the delegate commits when the focus leaves the number and the unit alike.
    new CEditorFocus(this);
}

QEditBox::~QEditBox()
{
    // ~QWidget takes the focus away before it deletes the children: a focused number field
    // would then finish its editing into what is no longer a QEditBox.
    m_number->disconnect(this);
    m_unit->disconnect(this);
}

void QEditBox::setText(const QString &minutes)
{
    const int m = minutes.toInt();
    int number = m;
    int unit = Minute;
    if (m >= Bounds[Day].minutes && m % Bounds[Day].minutes == 0) {
        number = m / Bounds[Day].minutes;
        unit = Day;
    } else if (m >= Bounds[Hour].minutes && m % Bounds[Hour].minutes == 0) {
        number = m / Bounds[Hour].minutes;
        unit = Hour;
    }
    // Number first: selecting a different unit then clamps it to that unit's maximum.
    m_number->setText(QString::number(number));
    m_unit->setCurrentIndex(unit);
}

QString QEditBox::text() const
{
    const int unit = m_unit->currentIndex();
    if (unit == Day || unit == Hour)
        return QString::number(m_number->text().toInt() * Bounds[unit].minutes);
    return m_number->text();
}

void QEditBox::textCheck(const QString &text)
{
    if (text.toInt() < 1)
        m_number->setText(QStringLiteral("1"));
}

void QEditBox::textCheck()
{
    textCheck(m_number->text());
}

void QEditBox::lengthChange(int index)
{
    if (index < Day || index > Minute)
        return;
    const int maximum = Bounds[index].maximum;
    m_validator->setRange(1, maximum);
    if (m_number->text().toInt() > maximum)
        m_number->setText(QString::number(maximum));
}

#include "moc_qeditbox.cpp"
