/*
 * Holds the camera rows and turns each cell's stored value into display text, while the delegate
 * edits those cells and writes their values back. Opening an editor reads the cell's display text
 * through data() and converts it to what the editor works with; closing it goes through
 * setModelData() to setData(). Both directions use the display role. The length and minimum checks
 * sit in the commit functions and the static helpers, not in setData(), so code that writes rows
 * another way has to call them itself.
 */
#include "ramodel.h"

#include "core/cmessagebox.h"
#include "core/qeditbox.h"
#include "core/qpatheditbutton.h"

#include <QComboBox>
#include <QEvent>

#include <cstring>

namespace {

enum Column { Apply = 0, Camera, RecordPath, ArchivePath, Stream, Retention };

constexpr int MinutesPerDay = 1440;
constexpr int MinutesPerHour = 60;

} // namespace

RA_Camera_Info::RA_Camera_Info()
{
    // The struct gives `info` no initialiser, unlike the plain members above it, so it is zeroed
    // here for a camera without a record.
    std::memset(&info, 0, sizeof info);
}

CRAModel::CRAModel(const QStringList &headers, QObject *parent)
    : RowTableModel(headers, parent)
{
}

CRAModel::~CRAModel() = default;

QVariant CRAModel::data(const QModelIndex &index, int role) const
{
    const RA_Camera_Info *row = index.isValid() ? item(index.row()) : nullptr;
    if (!row)
        return {};
    if (index.column() == Apply)
        return role == Qt::CheckStateRole ? checkState(row->checked) : QVariant();
    // The edit role gets nothing, so an editor has to ask for the display role, as setEditorData()
    // does.
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case Camera:
        return row->name;
    case RecordPath:
        return row->recPath;
    case ArchivePath:
        return row->arcPath;
    case Stream:
        return streamText(row->stream);
    case Retention:
        return retentionText(row->retention);
    default:
        return {};
    }
}

bool CRAModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    RA_Camera_Info *row = index.isValid() ? item(index.row()) : nullptr;
    if (!row)
        return false;
    if (index.column() == Apply) {
        if (role != Qt::CheckStateRole)
            return false;
        row->checked = value.toInt() == Qt::Checked;
        return true;
    }
    if (role != Qt::DisplayRole)
        return false;
    switch (index.column()) {
    case Camera:
        row->name = value.toString();
        return true;
    case RecordPath:
        row->recPath = value.toString();
        return true;
    case ArchivePath:
        row->arcPath = value.toString();
        return true;
    case Stream:
        row->stream = value.toInt();
        return true;
    case Retention:
        // Takes minutes as a number. A text such as "5 Day" would convert to 0.
        row->retention = value.toInt();
        return true;
    default:
        return false;
    }
}

Qt::ItemFlags CRAModel::flags(const QModelIndex &index) const
{
    switch (index.column()) {
    case Apply:
        // Not editable, so the view opens no editor here; the box is switched in
        // CRADelegate::editorEvent().
        return Qt::ItemIsEnabled | Qt::ItemIsUserCheckable;
    case Camera:
        return Qt::ItemIsEnabled;
    case RecordPath:
    case ArchivePath:
    case Stream:
    case Retention:
        return Qt::ItemIsEnabled | Qt::ItemIsEditable;
    default:
        return Qt::NoItemFlags;
    }
}

// 7200 is a multiple of 1440 and gives "5 Day"; 2160 is not, but is 36 times 60 and gives "36
// Hour"; 90 stays "90 Minute". The lower bounds keep 0, which leaves no remainder either, as "0
// Minute" instead of "0 Day".
QString CRAModel::retentionText(int minutes)
{
    // Counted texts, so that a language with plural forms shows "5 Tage"; the English text keeps
    // its singular unit ("5 Day").
    if (minutes >= MinutesPerDay && minutes % MinutesPerDay == 0)
        return tr("%n Day", nullptr, minutes / MinutesPerDay);
    if (minutes >= MinutesPerHour && minutes % MinutesPerHour == 0)
        return tr("%n Hour", nullptr, minutes / MinutesPerHour);
    return tr("%n Minute", nullptr, minutes);
}

int CRAModel::retentionMinutes(const QString &text)
{
    // "5 Day" has its space at 1, so the number is 5 and the result 5 * 1440 = 7200. Without a
    // space indexOf() gives -1, and left(-1) returns the whole text, which is then read as
    // minutes.
    const int space = text.indexOf(QLatin1Char(' '));
    const int number = text.left(space).toInt();
    // The unit's word depends on the number in some languages, so the whole text is compared.
    if (text == tr("%n Day", nullptr, number))
        return number * MinutesPerDay;
    if (text == tr("%n Hour", nullptr, number))
        return number * MinutesPerHour;
    return number;
}

bool CRAModel::retentionAccepted(const QString &minutes, int *value)
{
    bool ok = false;
    // An empty text, other characters or a number beyond int clear `ok`. " 90 " is accepted as 90,
    // and on refusal `*value` stays untouched.
    const int number = minutes.trimmed().toInt(&ok);
    if (!ok || number < 1)
        return false;
    if (value)
        *value = number;
    return true;
}

bool CRAModel::pathAccepted(QWidget *parent, const QString &path)
{
    // Measured in UTF-8 bytes, not characters: 128 times "ä" is 256 bytes and is refused, while
    // exactly 255 bytes still fit.
    if (path.toUtf8().size() <= MaxPathBytes)
        return true;
    CMessageBox::warning(parent,
        tr("The path is too long: it may hold at most %1 bytes. The earlier path is kept.")
            .arg(MaxPathBytes));
    return false;
}

QString CRAModel::streamText(int stream)
{
    switch (stream) {
    case 0:
        return tr("Main stream");
    case 1:
        return tr("Sub stream");
    default:
        return tr("Third stream");
    }
}

CRADelegate::CRADelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

CRADelegate::~CRADelegate() = default;

QWidget *CRADelegate::createEditor(
    QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    switch (index.column()) {
    case RecordPath:
    case ArchivePath:
        return new QPathEditButton(QString(), parent);
    case Stream: {
        auto *combo = new QComboBox(parent);
        // The item index is the stream code.
        for (int stream = 0; stream < 3; ++stream)
            combo->addItem(CRAModel::streamText(stream));
        return combo;
    }
    case Retention:
        return new QEditBox(parent);
    default:
        return nullptr;
    }
}

void CRADelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const QString text = index.data(Qt::DisplayRole).toString();
    switch (index.column()) {
    case RecordPath:
    case ArchivePath:
        // Tries the path: creates the folder when missing, warns when it cannot be used.
        if (auto *path = qobject_cast<QPathEditButton *>(editor))
            path->setText(text);
        break;
    case Stream:
        // Items and cell text both come from streamText(), so the text of code 1 finds item 1.
        if (auto *combo = qobject_cast<QComboBox *>(editor))
            combo->setCurrentIndex(
                combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
        break;
    case Retention:
        // The editor works in minutes whatever unit the cell shows: "36 Hour" is put in as 2160.
        if (auto *box = qobject_cast<QEditBox *>(editor))
            box->setText(QString::number(CRAModel::retentionMinutes(text)));
        break;
    default:
        break;
    }
}

void CRADelegate::commitPath(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index)
{
    // A cut path would name another folder: an overlong one keeps the earlier path.
    if (auto *path = qobject_cast<QPathEditButton *>(editor)) {
        if (CRAModel::pathAccepted(editor, path->text()))
            model->setData(index, path->text(), Qt::DisplayRole);
    }
}

void CRADelegate::commitRetention(
    QWidget *editor, QAbstractItemModel *model, const QModelIndex &index)
{
    // An empty field or 0 minutes would make recordings deletable at once: the cell keeps its
    // value.
    if (auto *box = qobject_cast<QEditBox *>(editor)) {
        int minutes = 0;
        if (CRAModel::retentionAccepted(box->text(), &minutes))
            model->setData(index, minutes, Qt::DisplayRole);
    }
}

void CRADelegate::setModelData(
    QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    switch (index.column()) {
    case RecordPath:
    case ArchivePath:
        commitPath(editor, model, index);
        break;
    case Stream:
        if (auto *combo = qobject_cast<QComboBox *>(editor))
            model->setData(index, combo->currentIndex(), Qt::DisplayRole);
        break;
    case Retention:
        commitRetention(editor, model, index);
        break;
    default:
        break;
    }
}

void CRADelegate::updateEditorGeometry(
    QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &) const
{
    // Covers the whole cell, where the base class would use only the item's text area.
    editor->setGeometry(option.rect);
}

bool CRADelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
    const QStyleOptionViewItem &, const QModelIndex &index)
{
    if (event->type() != QEvent::MouseButtonRelease || index.column() != Apply)
        return false;
    // A release anywhere in the cell counts, since the position is not tested. The base class is
    // not called as well: it also toggles check boxes on a release, and a second toggle would undo
    // the first.
    return toggleCheckState(model, index);
}

#include "moc_ramodel.cpp"
