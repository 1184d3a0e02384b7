#include "cuserinfo.h"

#include "core/cmessagebox.h"
#include "core/csavetip.h"
#include "core/currentuser.h"
#include "dtshared.h"
#include "dttextfield.h"
#include "qcheckboxdelegate.h"
#include "quseraccessmodel.h"
#include "service/cdatalist.h"
#include "service/cdeviceoperation.h"

#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <cstring>
#include <vector>

namespace {

// Which record flag each row flag shows.
template<typename Record>
struct FlagOf
{
    bool UA_Access_Info::*row;
    uint8_t Record::*record;
};

constexpr FlagOf<DT_USER_INFO> userFlags[] = {
    { &UA_Access_Info::live, &DT_USER_INFO::liveView },
    { &UA_Access_Info::playback, &DT_USER_INFO::playback },
    { &UA_Access_Info::editViews, &DT_USER_INFO::editViews },
    { &UA_Access_Info::editSharedViews, &DT_USER_INFO::editSharedViews },
    { &UA_Access_Info::editPrivateViews, &DT_USER_INFO::editPrivateViews },
    { &UA_Access_Info::accessCameras, &DT_USER_INFO::managementAccess },
};

// The rights record's other bytes are written back as read.
constexpr FlagOf<DT_USER_CHANNEL_RIGHTS> rightsFlags[] = {
    { &UA_Access_Info::cameraAccess, &DT_USER_CHANNEL_RIGHTS::cameraAccess },
    { &UA_Access_Info::cameraLive, &DT_USER_CHANNEL_RIGHTS::liveView },
    { &UA_Access_Info::ptz, &DT_USER_CHANNEL_RIGHTS::ptzControl },
    { &UA_Access_Info::manualRecord, &DT_USER_CHANNEL_RIGHTS::manualRecord },
    { &UA_Access_Info::cameraPlayback, &DT_USER_CHANNEL_RIGHTS::playback },
    { &UA_Access_Info::aviExport, &DT_USER_CHANNEL_RIGHTS::aviExport },
    { &UA_Access_Info::alarms, &DT_USER_CHANNEL_RIGHTS::alarms },
};

// Copies into `record` each flag of `row` that differs from it; true when one did.
template<typename Record, typename Flags>
bool copyDifferences(const UA_Access_Info &row, const Flags &flags, Record &record)
{
    bool differs = false;
    for (const auto &flag : flags) {
        const bool value = row.*flag.row;
        if ((record.*flag.record != 0) != value) {
            record.*flag.record = value ? 1 : 0;
            differs = true;
        }
    }
    return differs;
}

// Channel names by channel key, read once for a whole table.
QHash<QByteArray, QString> channelNames(bool *readFailed = nullptr)
{
    QHash<QByteArray, QString> names;
    const DT_CHANNEL_PARAM filter {};
    const auto channels = DataAccess::channels(DT_REQ_DEVICE_GET_ALL, &filter, 0);
    if (readFailed)
        *readFailed = channels.failed();
    for (const DT_CHANNEL_PARAM &channel : channels)
        names.insert(DtText::bytes(channel.key), DtText::get(channel.name));
    return names;
}

QString userTypeText(int type)
{
    switch (type) {
    case DT_USER_SUPER:
        return CUserInfo::tr("Super User");
    case DT_USER_ADMIN:
        return CUserInfo::tr("Administrator");
    case DT_USER_BASIC:
        return CUserInfo::tr("Basic");
    default:
        return QString();
    }
}

std::unique_ptr<UA_Access_Info> userRow(const DT_USER_INFO &user)
{
    auto row = std::make_unique<UA_Access_Info>();
    row->name = DtText::get(user.name);
    row->typeText = userTypeText(user.userType);
    for (const auto &flag : userFlags)
        (*row).*flag.row = user.*flag.record != 0;
    row->camerasText = CUserInfo::tr("All Cameras");
    return row;
}

QTableView *accessView(QAbstractItemModel *model, QAbstractItemDelegate *delegate, QWidget *parent)
{
    auto *view = new QTableView(parent);
    view->setModel(model);
    view->setItemDelegate(delegate);
    view->setFocusPolicy(Qt::NoFocus);
    view->verticalHeader()->hide();
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    // Flags change only through the delegate.
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->resizeColumnsToContents();
    return view;
}

QLabel *titleLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setContentsMargins(30, 0, 30, 0);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignTop);
    return label;
}

} // namespace

CUserInfo::CUserInfo(QWidget *parent)
    : QWidget(parent)
    , m_saveTip(new CSaveTip(this))
    , m_title(titleLabel(this))
    , m_cameraTitle(titleLabel(this))
    , m_usersModel(new QUserAccessModel(
          { tr("User Name"), tr("User Type"), tr("Live"), tr("Playback"), tr("Edit Views"),
              tr("Edit Shared\nViews"), tr("Edit Private\nViews"), tr("Access to Cameras") },
          false, this))
    , m_cameraModel(
          new QUserAccessModel({ tr("Camera"), tr("Live"), tr("PTZ"), tr("Manual\nRecording"),
                                   tr("Playback"), tr("AVI\nExport"), tr("Subscribe\nAlarm") },
              true, this))
    , m_usersDelegate(std::make_unique<QCheckBoxDelegate>(1, 8))
    , m_cameraDelegate(std::make_unique<QCheckBoxDelegate>(-1, 7))
{
    m_usersView = accessView(m_usersModel, m_usersDelegate.get(), this);
    m_usersView->setColumnWidth(0, 100);
    m_usersView->setColumnWidth(1, 180);
    m_usersView->horizontalHeader()->setStretchLastSection(true);
    m_usersView->hideColumn(5);
    m_usersView->hideColumn(6);
    m_cameraView = accessView(m_cameraModel, m_cameraDelegate.get(), this);
    m_cameraView->setColumnWidth(0, 165);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 0, 10, 0);
    layout->setSpacing(0);
    layout->addWidget(m_saveTip);
    layout->addWidget(m_title);
    layout->addWidget(m_usersView, 1);
    layout->addWidget(m_cameraTitle);
    layout->addWidget(m_cameraView, 10);

    connect(m_saveTip, &CSaveTip::saveCfg, this, &CUserInfo::saveConfig);
    for (QUserAccessModel *model : { m_usersModel, m_cameraModel }) {
        connect(model, &QUserAccessModel::changeData, this, &CUserInfo::dataChanged);
        connect(model, &QUserAccessModel::selectAll, this, &CUserInfo::selectAll);
    }
}

CUserInfo::~CUserInfo()
{
    // The views go before the delegates they paint with.
    delete m_usersView;
    delete m_cameraView;
}

void CUserInfo::showInfo(const QString &name)
{
    m_shownName = name;
    // Whatever happens below, nothing of the previous view stays: not its rows under a new
    // title, not its unsaved changes.
    m_usersModel->removeAll();
    m_cameraModel->removeAll();
    m_cameraModel->refresh();
    m_changed = false;
    m_ask = false;
    m_saveTip->hide();

    DT_USER_INFO filter {};
    const auto users = DataAccess::users(DT_REQ_USER_GET_ALL, &filter, 0);

    if (name.isEmpty()) {
        m_title->setText(tr("<p style=\"font-size: 18px; font-weight:bold; color:black;\">"
                            "\t\t\t\t\t\t\t<br>User Access Summary:<br></p>"));
        m_cameraTitle->setText(tr("<p style=\"font-size: 18px; font-weight:bold; color:black;\">"
                                  "\t\t\t\t\t\t\t\t<br>Group Access Summary:<br></p>"));
        m_cameraTitle->hide();
        m_cameraView->hide();
        // "Access to Cameras" is shown here but cannot change.
        m_usersDelegate->setCheckRule(7, 1);
        m_usersModel->setDisableColumn(7);
        for (const DT_USER_INFO &user : users) {
            if (mayShowUser(DtText::get(user.name), user.userType))
                m_usersModel->insertItem(m_usersModel->rowCount(), userRow(user));
        }
        m_usersModel->refresh();
        return;
    }

    // The name is stored text: it goes into the rich-text title as characters, never as markup.
    m_title->setText(tr("<p style=\"font-size: 18px; font-weight:bold; color:black;\">"
                        "\t\t\t\t\t\t\t\t\t<br>%1 Access Summary:<br></p>")
                         .arg(name.toHtmlEscaped()));
    m_cameraTitle->setText(tr("<p style=\"font-size: 18px; font-weight:bold; color:black;\">"
                              "\t\t\t\t\t\t\t\t<br>Camera and Feature Access Details:<br></p>"));
    m_cameraTitle->show();
    m_cameraView->show();
    m_usersDelegate->setCheckRule(-1, 1);
    m_usersModel->setDisableColumn(-1);

    const DT_USER_INFO *user = nullptr;
    for (const DT_USER_INFO &candidate : users) {
        if (DtText::get(candidate.name) == name) {
            user = &candidate;
            break;
        }
    }
    // An account the logged-in user may not see shows as one that does not exist.
    if (!user || !mayShowUser(name, user->userType)) {
        m_usersModel->refresh();
        return;
    }
    m_usersModel->insertItem(0, userRow(*user));
    m_usersModel->refresh();

    // This user's rights only, in the order of the list of all rights; the rights of every other
    // user would only be read to be skipped. A user record always carries its key.
    DT_USER_CHANNEL_RIGHTS rightsFilter {};
    std::memcpy(rightsFilter.userGuid, user->guid, sizeof rightsFilter.userGuid);
    const auto rights = DataAccess::channelRights(DT_REQ_RIGHTS_GET, &rightsFilter, 1);
    // The channel list is read once for the whole table: nothing writes while it is built.
    const QHash<QByteArray, QString> names
        = rights.isEmpty() ? QHash<QByteArray, QString>() : channelNames();
    for (const DT_USER_CHANNEL_RIGHTS &record : rights) {
        auto row = std::make_unique<UA_Access_Info>();
        // A record whose channel is gone shows with an empty name.
        row->cameraName = names.value(DtText::bytes(record.channelGuid));
        for (const auto &flag : rightsFlags)
            (*row).*flag.row = record.*flag.record != 0;
        m_cameraModel->insertItem(m_cameraModel->rowCount(), std::move(row));
    }
    m_cameraModel->refresh();
}

void CUserInfo::dataChanged()
{
    m_usersModel->refresh();
    m_changed = true;
    m_ask = true;
    m_saveTip->showTip();
}

void CUserInfo::selectAll(bool value)
{
    if (sender() == m_usersModel) {
        for (int row = 0; row < m_cameraModel->rowCount(); ++row)
            m_cameraModel->item(row)->cameraAccess = value;
        m_cameraModel->refresh();
        return;
    }
    UA_Access_Info *user = m_usersModel->item(0);
    if (!user || m_cameraModel->rowCount() == 0)
        return;
    bool all = true;
    for (int row = 0; row < m_cameraModel->rowCount() && all; ++row)
        all = m_cameraModel->item(row)->cameraAccess;
    user->accessCameras = all;
    m_usersModel->refresh();
}

void CUserInfo::saveConfig(bool yes)
{
    m_ask = false;
    if (yes)
        saveInfo(m_shownName.isEmpty());
    else
        showInfo(m_shownName);
}

void CUserInfo::saveInfo(bool usersOnly)
{
    m_saveTip->hide();
    if (!m_changed)
        return;
    m_changed = false;
    if (m_ask
        && !CMessageBox::question(this,
            tr("You have made changes to the configuration. Save the changes to apply them to "
               "the system?")))
        return;
    if (!writeChanges(usersOnly))
        keepChanged();
}

void CUserInfo::keepChanged()
{
    // Nothing of the failed write is lost: the page stays changed, and leaving it asks again.
    m_changed = true;
    m_ask = true;
    // The bar hides itself after a Yes has been handled, so it comes back once that is done;
    // unless the page was shown afresh in between.
    QTimer::singleShot(0, this, [this] {
        if (m_changed)
            m_saveTip->showTip();
    });
}

bool CUserInfo::writeChanges(bool usersOnly)
{
    const QString userFailure = tr("Database error, modify user failure!");
    const QString rightsFailure = tr("Database error, modify channel rights failure!");
    DT_USER_INFO userFilter {};
    DT_USER_INFO shownUser {};
    {
        const auto users = DataAccess::users(DT_REQ_USER_GET_ALL, &userFilter, 0);
        // A read that failed would save nothing and yet leave the page clean.
        if (users.failed()) {
            CMessageBox::information(this, userFailure);
            return false;
        }
        // The copies carry the empty password the data layer reads back: the stored one stays.
        std::vector<DT_USER_INFO> changedUsers;
        for (const DT_USER_INFO &user : users) {
            const QString name = DtText::get(user.name);
            if (!mayShowUser(name, user.userType))
                continue;
            for (int row = 0; row < m_usersModel->rowCount(); ++row) {
                const UA_Access_Info &shown = *m_usersModel->item(row);
                if (shown.name != name)
                    continue;
                DT_USER_INFO copy = user;
                if (copyDifferences(shown, userFlags, copy))
                    changedUsers.push_back(copy);
                shownUser = copy;
                break;
            }
        }
        if (!changedUsers.empty()) {
            CDeviceOperation operation;
            if (operation.modifyUser(changedUsers.data(), static_cast<int>(changedUsers.size()))
                != 0) {
                CMessageBox::information(this, userFailure);
                return false;
            }
        }
    }
    if (usersOnly)
        return true;

    // A user who matched no row (deleted meanwhile) leaves the key empty: that filter selects no
    // rights at all.
    DT_USER_CHANNEL_RIGHTS rightsFilter {};
    std::memcpy(rightsFilter.userGuid, shownUser.guid, sizeof rightsFilter.userGuid);
    const auto rights = DataAccess::channelRights(DT_REQ_RIGHTS_GET, &rightsFilter, 1);
    bool channelsFailed = false;
    const QHash<QByteArray, QString> names
        = rights.isEmpty() ? QHash<QByteArray, QString>() : channelNames(&channelsFailed);
    if (rights.failed() || channelsFailed) {
        CMessageBox::information(this, rightsFailure);
        return false;
    }
    std::vector<DT_USER_CHANNEL_RIGHTS> changedRights;
    for (const DT_USER_CHANNEL_RIGHTS &record : rights) {
        const auto channel = names.constFind(DtText::bytes(record.channelGuid));
        if (channel == names.cend())
            continue;
        for (int row = 0; row < m_cameraModel->rowCount(); ++row) {
            const UA_Access_Info &shown = *m_cameraModel->item(row);
            if (shown.cameraName != *channel)
                continue;
            DT_USER_CHANNEL_RIGHTS copy = record;
            if (copyDifferences(shown, rightsFlags, copy))
                changedRights.push_back(copy);
            break;
        }
    }
    if (changedRights.empty())
        return true;
    CDeviceOperation operation;
    if (operation.modifyChannelRights(changedRights.data(), static_cast<int>(changedRights.size()))
        != 0) {
        CMessageBox::information(this, rightsFailure);
        return false;
    }
    return true;
}

#include "moc_cuserinfo.cpp"
