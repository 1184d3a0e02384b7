/*
 * Lets the user edit a channel's enabled flag and name beside its live picture, and hands back an
 * edited copy of the record. showInfo() has to come first: it fills m_channel, m_cameraName and
 * m_enabledCount, on which startPreview(), the two checks and getInfo() rely. The checks run from
 * the widgets' signals and put a refused entry back at once. Edits stay in the widgets while
 * m_channel keeps the loaded values, until getInfo() merges the two.
 */
#include "cgeneral.h"

#include "core/cmessagebox.h"
#include "dtshared.h"
#include "dttextfield.h"
#include "service/cdatalist.h"
#include "service/cdeviceoperation.h"
#include "videownd.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <cstring>

namespace {

// A name of up to 21 characters always fits the record's name field.
constexpr int MaxNameLength = 21;

} // namespace

CGeneral::CGeneral(QWidget *parent)
    : QWidget(parent)
{
    auto *settings = new QGroupBox(tr("General camera settings"), this);
    settings->setObjectName(QStringLiteral("generalgb1"));
    auto *grid = new QGridLayout(settings);
    auto *enabledLabel = new QLabel(tr("Enabled:"), settings);
    enabledLabel->setObjectName(QStringLiteral("lbGeneral1"));
    enabledLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_enabled = new QCheckBox(settings);
    auto *nameLabel = new QLabel(tr("Camera name:"), settings);
    nameLabel->setObjectName(QStringLiteral("lbGeneral3"));
    nameLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_name = new QLineEdit(settings);
    m_name->setObjectName(QStringLiteral("edtGeneral"));
    m_name->setMaxLength(MaxNameLength);
    grid->addWidget(enabledLabel, 0, 0);
    grid->addWidget(m_enabled, 0, 1);
    grid->addWidget(nameLabel, 2, 0);
    grid->addWidget(m_name, 2, 1);

    auto *previewGroup = new QGroupBox(tr("Preview"), this);
    auto *previewLayout = new QHBoxLayout(previewGroup);
    m_preview = new VideoWnd(false, this);
    m_preview->setTab(PV::TabLive);
    previewLayout->addWidget(m_preview);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(settings);
    // The settings keep their height; the picture takes what is left.
    layout->addWidget(previewGroup, 1);

    // clicked is emitted for the user's clicks but not for setChecked(), so loading a camera or
    // taking back a refused tick does not change the count. With toggled it would.
    connect(m_enabled, &QCheckBox::clicked, this, &CGeneral::chnSet);
    connect(m_name, &QLineEdit::editingFinished, this, &CGeneral::nameChange);
}

// The preview window is a child and stops its live view as it goes.
CGeneral::~CGeneral() = default;

void CGeneral::showInfo(const QString &cameraName)
{
    const DT_CHANNEL_PARAM filter {};
    {
        const auto channels = DataAccess::channels(DT_REQ_DEVICE_GET_ALL, &filter, 0);
        for (const DT_CHANNEL_PARAM &channel : channels) {
            const QString name = DtText::get(channel.name);
            if (name != cameraName)
                continue;
            // The loop goes on after a match, so a later channel of the same name overwrites this
            // one.
            m_channel = channel;
            m_enabled->setChecked(channel.state.disabled == 0);
            m_cameraName = name;
            m_name->setText(name);
        }
    }
    // Counted afresh on each load, this camera included, so repeated loads do not add up.
    m_enabledCount = 0;
    const auto channels = DataAccess::channels(DT_REQ_DEVICE_GET_ALL, &filter, 0);
    for (const DT_CHANNEL_PARAM &channel : channels) {
        if (channel.state.disabled == 0)
            ++m_enabledCount;
    }
}

void CGeneral::startPreview()
{
    DT_DEVICE_PARAM filter {};
    // The channel record names its device by key; the preview needs the device record as well, so
    // that is fetched first.
    std::memcpy(filter.guid, m_channel.deviceKey, sizeof filter.guid);
    const auto devices = DataAccess::devices(DT_REQ_DEVICE_GET, &filter, 1);
    if (devices.isEmpty())
        return;
    // The flag as loaded: a box checked since then does not start the camera before it is saved.
    if (m_channel.state.disabled != 0)
        m_preview->showInfoText(VideoWnd::InfoChannelDisabled);
    else
        m_preview->startRealPlay(devices.items(), 1, &m_channel);
}

void CGeneral::stopPreview()
{
    m_preview->autoStop();
}

void CGeneral::getInfo(DT_CHANNEL_PARAM *out)
{
    // Starting from the loaded record carries the fields that this page does not show through
    // unchanged.
    DT_CHANNEL_PARAM record = m_channel;
    // The record stores "disabled" while the box shows "enabled", so the value is inverted here as
    // it is in showInfo().
    record.state.disabled = m_enabled->isChecked() ? 0 : 1;
    DtText::set(record.name, m_name->text());
    *out = record;
}

void CGeneral::nameChange()
{
    // An emptied field gets the loaded name back, so the check below sees that name and passes it.
    if (m_name->text().isEmpty())
        m_name->setText(m_cameraName);
    const QString name = m_name->text();
    // The loaded name is let through by the second test, since this camera's own record already
    // uses it.
    if (!CDeviceOperation::isNameUnused(true, name) && name != m_cameraName) {
        CMessageBox::warning(this, tr("Name already exists, modify the invalid!"));
        m_name->setText(m_cameraName);
    }
}

void CGeneral::chnSet()
{
    // The box has already changed when clicked arrives, so this tests the new state. Unticking
    // gives up a place that a later tick can take again.
    if (!m_enabled->isChecked()) {
        --m_enabledCount;
    } else if (m_enabledCount < maxEnabledCameras) {
        ++m_enabledCount;
    } else {
        CMessageBox::warning(this,
            tr("Have exceeded the maximum number of channels supported, please disable other "
               "channels"));
        // The count stays as it is: the refused tick was never added, and setChecked() does not
        // call this slot again.
        m_enabled->setChecked(false);
    }
}

#include "moc_cgeneral.cpp"
