/*
 * Edits one cell of the credentials table at a time. The view has an editor made, filled and
 * placed over the cell; the text goes both ways through the model's edit role, so the model alone
 * reads and writes the records.
 */
#include "qloginconfigdelegate.h"

#include "deviceinput.h"
#include "qloginconfigmodel.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

QLoginConfigDelegate::QLoginConfigDelegate(QObject *parent)
    : QItemDelegate(parent)
{
}

QLoginConfigDelegate::~QLoginConfigDelegate() = default;

QWidget *QLoginConfigDelegate::createEditor(
    QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    auto *editor = new QLineEdit(parent);
    // The validator matches the whole text, so a space or an accented letter is refused as it is
    // typed. The editor owns the validator, which goes away with it.
    editor->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[a-zA-Z0-9]+$")), editor));
    // ASCII only, so characters and bytes are one.
    editor->setMaxLength(DeviceInput::CredentialBytes);
    if (index.column() == QLoginConfigModel::PasswordColumn)
        editor->setEchoMode(QLineEdit::Password);
    return editor;
}

void QLoginConfigDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *line = qobject_cast<QLineEdit *>(editor))
        line->setText(index.data(Qt::EditRole).toString());
}

void QLoginConfigDelegate::setModelData(
    QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (auto *line = qobject_cast<QLineEdit *>(editor))
        model->setData(index, line->text(), Qt::EditRole);
}

void QLoginConfigDelegate::updateEditorGeometry(
    QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &) const
{
    editor->setGeometry(option.rect);
}

#include "moc_qloginconfigdelegate.cpp"
