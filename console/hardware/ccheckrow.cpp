#include "ccheckrow.h"

#include "cconnetthread.h"
#include "manualtables.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

namespace {

enum ConnectState { Connecting = 1000, Stopped = 1001, Failed = 1002, Connected = 1003 };

} // namespace

CCheckRow::CCheckRow(const QStringList &drivers, QWidget *parent)
    : QWidget(parent)
{
    m_selection = new QCheckBox(this);
    m_selection->setObjectName(QStringLiteral("MSDevice"));
    m_selection->setEnabled(false);
    m_selection->setFocusPolicy(Qt::NoFocus);
    const ManualTables::RowFields fields = ManualTables::createRowFields(this, drivers);
    m_user = fields.user;
    m_password = fields.password;
    m_channels = fields.channels;
    m_driver = fields.driver;
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("HeadStatus"));
    // The failure text of address rows is a long sentence: two lines in a column of its own
    // (the style sheet sets the font); a wrapped label would otherwise take what is left over.
    // The failure text of address rows is a long sentence: two lines in a column of its own (the
    // style sheet sets the font).
    m_status->setWordWrap(true);
    m_status->setFixedWidth(230);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("HeadStatus"));
    m_progress->setAlignment(Qt::AlignCenter);
    m_progress->setRange(0, 100);
    m_progress->setFormat(tr("Connecting..."));
    m_againButton = new QPushButton(tr("Try again"), this);
    m_againButton->setObjectName(QStringLiteral("Headbtn"));
    m_stopButton = new QPushButton(tr("Stop"), this);
    m_stopButton->setObjectName(QStringLiteral("Headbtn"));
}

CCheckRow::~CCheckRow()
{
    // Its reports would reach nobody: the thread ends before its next attempt.
    if (m_thread)
        m_thread->stop();
}

void CCheckRow::layOut(const QList<QLineEdit *> &leading)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_selection);
    for (QLineEdit *field : leading)
        layout->addWidget(field);
    layout->addWidget(m_user);
    layout->addWidget(m_password);
    layout->addWidget(m_channels);
    layout->addWidget(m_driver);
    layout->addStretch(1);
    layout->addWidget(m_status);
    layout->addWidget(m_progress);
    layout->addStretch(1);
    layout->addWidget(m_againButton);
    layout->addWidget(m_stopButton);
    layout->addStretch(10);

    connect(m_driver, &QComboBox::currentIndexChanged, this, &CCheckRow::setChnEnabled);
    connect(m_againButton, &QPushButton::clicked, this, &CCheckRow::btnClicked);
    connect(m_stopButton, &QPushButton::clicked, this, &CCheckRow::btnClicked);
}

void CCheckRow::setInfo(const Manual_Device_Info &entry)
{
    setKey(ManualEntry::address(entry), entry.port);
    m_user->setText(ManualEntry::user(entry));
    m_password->setText(ManualEntry::password(entry));
    m_channels->setText(QString::number(entry.channelCount));
    m_driver->setCurrentIndex(entry.driverIndex);
    setShowState(Connecting);
    startCheck();
}

void CCheckRow::startCheck()
{
    if (!isCheckable()) {
        // Whatever an earlier check may still report is of other fields.
        ++m_generation;
        setShowState(Failed);
        return;
    }
    auto *thread = new CConnetThread(ManualEntry::make(key(), port(), m_user->text(),
        m_password->text(), m_driver->currentIndex(), m_channels->text().toInt()));
    m_thread = thread;
    // Only the check started last speaks for the row: a late report of an earlier one (after
    // "Stop" and "Try again") would show a state of other fields and credentials.
    const quint64 generation = ++m_generation;
    connect(thread, &CConnetThread::connectState, this, [this, generation](int state) {
        if (generation == m_generation)
            setShowState(state);
    });
    connect(thread, &CConnetThread::deviceTpye, this, [this, generation](int model, int protocol) {
        if (generation == m_generation)
            setDeviceType(model, protocol);
    });
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}

bool CCheckRow::isChecked() const
{
    return m_connected && m_selection->isChecked();
}

Manual_Device_Info CCheckRow::info() const
{
    Manual_Device_Info entry = ManualEntry::make(key(), port(), m_user->text(), m_password->text(),
        m_driver->currentIndex(), m_channels->text().toInt());
    entry.model = m_model;
    entry.protocol = m_protocol;
    return entry;
}

void CCheckRow::btnClicked()
{
    if (sender() == m_stopButton) {
        setShowState(Stopped);
        if (m_thread)
            m_thread->stop();
        return;
    }
    setShowState(Connecting);
    startCheck();
}

void CCheckRow::setDeviceType(int model, int protocol)
{
    m_model = model;
    m_protocol = protocol;
}

QList<QWidget *> CCheckRow::correctableFields() const
{
    return { m_user, m_password, m_channels, m_driver };
}

void CCheckRow::fixSingleChannel(bool fixed)
{
    if (fixed)
        m_channels->setText(QStringLiteral("1"));
    m_channels->setEnabled(!fixed);
}

void CCheckRow::clearConnected()
{
    m_connected = false;
    m_selection->setChecked(false);
    m_selection->setEnabled(false);
}

void CCheckRow::setShowState(int state)
{
    m_finished = state != Connecting;
    const QList<QWidget *> fields = correctableFields();
    switch (state) {
    case Connecting:
    case Connected:
        for (QWidget *field : fields)
            field->setEnabled(false);
        m_status->hide();
        m_progress->show();
        m_againButton->hide();
        m_stopButton->setVisible(state == Connecting);
        if (state == Connecting) {
            m_progress->setValue(5);
            clearConnected();
        } else {
            m_progress->setFormat(tr("Connected"));
            m_progress->setValue(100);
            m_selection->setEnabled(true);
            m_selection->setChecked(true);
            m_connected = true;
        }
        break;
    case Stopped:
    case Failed: {
        for (QWidget *field : fields)
            field->setEnabled(true);
        setChnEnabled(m_driver->currentIndex());
        // A row that does not stand connected now is never added with the fields it shows.
        clearConnected();
        const QString text = state == Stopped ? tr("Stopped") : failureText();
        m_status->setText(text);
        m_status->setToolTip(text);
        m_status->show();
        m_progress->hide();
        m_againButton->show();
        m_stopButton->hide();
        break;
    }
    default:
        break;
    }
    emit btnState();
}

#include "moc_ccheckrow.cpp"
