/*
 * Edits a camera's storage record, meaning two folders and a retention time, and deletes the
 * camera's folders on request. showInfo() loads the record into m_storage and the fields; the
 * slots then keep the fields within range, and getInfo() lays the edited values over a copy of
 * m_storage. Retention is stored in minutes but shown as a number and a unit, with unitFor() and
 * retentionMinutes() converting between the two. Both paths pass through setPath(), which
 * remembers the last accepted text for falling back. Deletion acts on the disk at once, using the
 * path in the field and the key in m_storage.
 */
#include "crapathset.h"

#include "core/cmessagebox.h"
#include "core/tarvexglobals.h"
#include "dttextfield.h"
#include "ramodel.h"
#include "service/cdatalist.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>

namespace {

constexpr int MinutesPerHour = 60;
constexpr int MinutesPerDay = 24 * MinutesPerHour;
// The unit's largest number, by unit index: a year of days, of hours, and 36.5 days of minutes.
constexpr int UnitMaximum[] = { 365, 8760, 52560 };
// Indexed by unit like the table above; both must keep the order of the Unit enum.
constexpr int UnitMinutes[] = { MinutesPerDay, MinutesPerHour, 1 };

QPushButton *folderButton()
{
    auto *button = new QPushButton;
    button->setObjectName(QStringLiteral("btnOpenRAP"));
    button->setIcon(QIcon(Tarvex::programFile(QStringLiteral("/Skin/Management/Main/folder.png"))));
    return button;
}

} // namespace

CRAPathSet::CRAPathSet(QWidget *parent)
    : QWidget(parent)
    , m_recordPath(new QLineEdit)
    , m_archivePath(new QLineEdit)
    , m_retention(new QLineEdit)
    , m_unit(new QComboBox)
    , m_recordFolder(folderButton())
    , m_deleteRecord(new QPushButton(tr("Delete Record")))
    , m_archiveFolder(folderButton())
    , m_deleteArchive(new QPushButton(tr("Delete Archives")))
{
    // Several widgets share an object name here, so a lookup by name does not single one out; the
    // slots compare pointers instead.
    m_deleteRecord->setObjectName(QStringLiteral("btnDelRAP"));
    m_deleteArchive->setObjectName(QStringLiteral("btnDelRAP"));
    m_retention->setObjectName(QStringLiteral("btnOpenRAP"));
    // The position in the box serves as the Unit value and as the index into the unit tables, so
    // the order of these items matters.
    m_unit->addItems({ tr("Day"), tr("Hour"), tr("Minute") });

    auto *group = new QGroupBox(tr("Recording settings"));
    group->setObjectName(QStringLiteral("rapgb1"));
    auto *lines = new QVBoxLayout(group);
    auto pathLine = [lines](QLineEdit *field, QPushButton *folder, QPushButton *remove) {
        auto *line = new QHBoxLayout;
        line->addWidget(field);
        line->addWidget(folder);
        line->addWidget(remove);
        lines->addLayout(line);
    };
    lines->addWidget(new QLabel(tr("Recording path:")));
    pathLine(m_recordPath, m_recordFolder, m_deleteRecord);
    lines->addWidget(new QLabel(tr("Archiving path:")));
    pathLine(m_archivePath, m_archiveFolder, m_deleteArchive);
    auto *retentionLabel = new QLabel(tr("Retention time:"));
    retentionLabel->setObjectName(QStringLiteral("btnDelRAP"));
    retentionLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *retentionLine = new QHBoxLayout;
    retentionLine->addWidget(retentionLabel);
    retentionLine->addWidget(m_retention);
    retentionLine->addWidget(m_unit);
    retentionLine->addStretch(10);
    lines->addLayout(retentionLine);
    lines->addStretch(10);

    auto *layout = new QVBoxLayout(this);
    // The fields and buttons were created without a parent. The layouts hand them to the group box
    // and the group box to this page, which then owns them.
    layout->addWidget(group);

    for (QPushButton *button : { m_recordFolder, m_deleteRecord, m_archiveFolder, m_deleteArchive })
        connect(button, &QPushButton::clicked, this, &CRAPathSet::btnClicked);
    connect(m_retention, &QLineEdit::editingFinished, this, qOverload<>(&CRAPathSet::textCheck));
    // The validator holds back editingFinished for an empty field or a number above the maximum;
    // leaving the field brings those into range as well.
    m_retention->installEventFilter(this);
    connect(m_unit, &QComboBox::currentIndexChanged, this, &CRAPathSet::lengthChange);
    // A typed path that does not fit the storage record gives the field its earlier path back.
    connect(m_recordPath, &QLineEdit::editingFinished, this,
        [this] { setPath(m_recordPath, m_recordPath->text()); });
    connect(m_archivePath, &QLineEdit::editingFinished, this,
        [this] { setPath(m_archivePath, m_archivePath->text()); });
    // The box already stood at its first item before the signal was connected, so the first
    // validator is installed by hand.
    lengthChange(Day);
}

CRAPathSet::~CRAPathSet() = default;

bool CRAPathSet::eventFilter(QObject *watched, QEvent *event)
{
    // The filter runs before the field handles the event. The text is therefore already in range
    // when the field decides whether to emit editingFinished. The event is passed on, as the field
    // still needs it.
    if (watched == m_retention && event->type() == QEvent::FocusOut)
        textCheck();
    return QWidget::eventFilter(watched, event);
}

void CRAPathSet::showInfo(const QString &cameraName)
{
    DT_CHANNEL_PARAM channelFilter {};
    const auto channels = DataAccess::channels(DT_REQ_DEVICE_GET_ALL, &channelFilter, 0);
    // Points into `channels`, so that list has to live until the key has been copied below.
    const DT_CHANNEL_PARAM *channel = nullptr;
    for (const DT_CHANNEL_PARAM &candidate : channels) {
        if (DtText::get(candidate.name) == cameraName) {
            channel = &candidate;
            break;
        }
    }
    if (!channel)
        return;

    DT_STORAGE_INFO filter {};
    // Storage records are looked up by the key of the channel they belong to.
    std::memcpy(filter.channelGuid, channel->key, sizeof filter.channelGuid);
    const auto records = DataAccess::storage(DT_REQ_STORAGE_GET, &filter, 1);
    for (const DT_STORAGE_INFO &record : records) {
        m_storage = record;
        m_lastRecordPath = DtText::get(record.recordPath);
        m_lastArchivePath = DtText::get(record.archivePath);
        m_recordPath->setText(m_lastRecordPath);
        m_archivePath->setText(m_lastArchivePath);
        int number = 0;
        const Unit unit = unitFor(record.retentionMinutes, &number);
        // The number goes in before the unit is set, because lengthChange() caps what the field
        // holds. A record of 576000 minutes is 400 days and ends up shown as 365.
        m_retention->setText(QString::number(number));
        // The box emits no signal when its index stays the same, so the validator and the cap are
        // then applied directly.
        if (m_unit->currentIndex() == unit)
            lengthChange(unit);
        else
            m_unit->setCurrentIndex(unit);
    }
}

void CRAPathSet::getInfo(DT_STORAGE_INFO *out) const
{
    // Working on a copy carries the fields that this page does not show through, and `out`
    // receives the finished record in one go.
    DT_STORAGE_INFO record = m_storage;
    // A path that does not fit is never cut: a cut path names another folder. The fields refuse
    // such paths as they enter, so this only keeps the loaded one. An unchanged path keeps the
    // field's bytes as loaded.
    for (const auto &[field, text] : { std::pair { record.recordPath, m_recordPath->text() },
             std::pair { record.archivePath, m_archivePath->text() } }) {
        // `field` is a plain pointer here, because the pair does not keep the array type. Its
        // sizeof would be that of a pointer, so the size is taken from the record's member.
        const QByteArray utf8 = text.toUtf8();
        if (utf8 != DtText::bytes(field, sizeof record.recordPath)
            && utf8.size() <= CRAModel::MaxPathBytes)
            DtText::setBytes(field, sizeof record.recordPath, utf8);
    }
    record.retentionMinutes = retentionMinutes();
    *out = record;
}

bool CRAPathSet::deleteFolder(const QString &path)
{
    // The order of the tests matters: isDir() is also true for a link to a folder, so links have
    // to be handled first.
    const QFileInfo info(path);
    // A link goes as a link. QDir::removeRecursively would empty its target.
    if (info.isSymLink())
        return QFile::remove(path) && !QFileInfo(path).isSymLink();
    // A plain file or a missing path is refused and left as it is.
    if (!info.isDir())
        return false;
    // Links inside are removed, not followed; hidden files are removed with the rest.
    QDir(path).removeRecursively();
    // The outcome is read from the disk with a new QFileInfo, since the first one may hold cached
    // answers. exists() follows links and is false for a dangling one, hence the second test.
    const QFileInfo after(path);
    return !after.exists() && !after.isSymLink();
}

QString CRAPathSet::cameraFolder(const QString &field, const QString &key)
{
    // A relative path would depend on the working directory, and an empty one would place the key
    // directly under the root.
    if (field.isEmpty() || !QDir::isAbsolutePath(field))
        return QString();
    // The key must lead exactly one level down: "/data/rec" with key "A1" gives "/data/rec/A1". An
    // empty key or "." would name the whole recording folder, ".." its parent, and a slash could
    // lead elsewhere. A null character would end the path early in system calls.
    if (key.isEmpty() || key == QLatin1String(".") || key == QLatin1String("..")
        || key.contains(QLatin1Char('/')) || key.contains(QChar(0)))
        return QString();
    return QStringLiteral("%1/%2").arg(field, key);
}

CRAPathSet::Unit CRAPathSet::unitFor(int minutes, int *number)
{
    // The lower bound matters for 0, which is divisible by everything: it falls through to 0
    // minutes instead of becoming 0 days. Otherwise 2880 gives 2 days, 1500 gives 25 hours and 90
    // stays 90 minutes.
    if (minutes >= MinutesPerDay && minutes % MinutesPerDay == 0) {
        *number = minutes / MinutesPerDay;
        return Day;
    }
    if (minutes >= MinutesPerHour && minutes % MinutesPerHour == 0) {
        *number = minutes / MinutesPerHour;
        return Hour;
    }
    *number = minutes;
    return Minute;
}

int CRAPathSet::maximumFor(int unit)
{
    // A combo box without a selection has index -1, which is treated as Day here.
    return UnitMaximum[std::clamp(unit, 0, 2)];
}

void CRAPathSet::btnClicked()
{
    // sender() is set only while a signal is being delivered; on a direct call it is null and no
    // branch runs.
    QObject *button = sender();
    if (button == m_recordFolder)
        choosePath(m_recordPath);
    else if (button == m_archiveFolder)
        choosePath(m_archivePath);
    else if (button == m_deleteRecord)
        deleteCameraFolder(m_recordPath, tr("Delete Record"),
            tr("It is recording or file does not exist, part delete failed"));
    else if (button == m_deleteArchive)
        deleteCameraFolder(m_archivePath, tr("Delete Archives"),
            tr("It is Archiving or file does not exist, part delete failed"));
}

void CRAPathSet::lengthChange(int unit)
{
    const int maximum = maximumFor(unit);
    // The field does not take ownership through setValidator(), so the validator is made its child
    // and goes with it.
    m_retention->setValidator(new QIntValidator(0, maximum, m_retention));
    // A change of unit keeps the number: 5 days become 5 hours.
    if (m_retention->text().toInt() > maximum)
        m_retention->setText(QString::number(maximum));
}

void CRAPathSet::textCheck(const QString &text)
{
    if (text.toInt() <= 0)
        m_retention->setText(QStringLiteral("1"));
}

void CRAPathSet::textCheck()
{
    const int maximum = maximumFor(m_unit->currentIndex());
    // toInt() gives 0 for an empty field or text that is not a number, so those become 1. With
    // hours chosen, 9000 becomes 8760.
    const int number = m_retention->text().toInt();
    if (number <= 0)
        m_retention->setText(QStringLiteral("1"));
    else if (number > maximum)
        m_retention->setText(QString::number(maximum));
}

void CRAPathSet::choosePath(QLineEdit *field)
{
    // Links are not resolved, so the field receives the path as it was picked and not the link's
    // target.
    const QString chosen = QFileDialog::getExistingDirectory(this, tr("Select Folder"),
        QStringLiteral("/home"), QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    // The dialog returns an empty string when it is cancelled; the field then keeps its path.
    if (chosen.isEmpty())
        return;
    setPath(field, QDir::fromNativeSeparators(chosen));
}

void CRAPathSet::deleteCameraFolder(
    QLineEdit *field, const QString &caption, const QString &failure)
{
    // Nothing is looked up or removed before the user agrees.
    if (!CMessageBox::question(this, tr("This operation is not reversible, confirm the deletion?"),
            { caption, {}, {} }))
        return;
    // The path is taken from the field as it reads now, so after an edit the deletion goes to the
    // new path even though that has not been saved. The key still comes from the loaded record.
    const QString folder = cameraFolder(field->text(), DtText::get(m_storage.channelGuid));
    if (folder.isEmpty() || !deleteFolder(folder))
        CMessageBox::information(this, failure, { caption, tr("Ok"), QString() });
}

void CRAPathSet::setPath(QLineEdit *field, const QString &path)
{
    // A reference, so the assignment below updates the remembered path of this very field.
    // showInfo() sets the first value of both.
    QString &last = field == m_recordPath ? m_lastRecordPath : m_lastArchivePath;
    if (!CRAModel::pathAccepted(this, path)) {
        field->setText(last);
        return;
    }
    // An accepted path becomes the one to fall back to next time. setText() does not emit
    // editingFinished, so writing the field does not lead back here.
    last = path;
    field->setText(path);
}

int CRAPathSet::retentionMinutes() const
{
    const int unit = std::clamp(m_unit->currentIndex(), 0, 2);
    // The range is applied again because getInfo() can be called while the field is still being
    // edited, before textCheck() has run. An empty field counts as 1.
    const int number = std::clamp(m_retention->text().toInt(), 1, UnitMaximum[unit]);
    // 2 with the unit Hour gives 120. The largest product is 365 * 1440 = 525600, well within an
    // int.
    return number * UnitMinutes[unit];
}

#include "moc_crapathset.cpp"
