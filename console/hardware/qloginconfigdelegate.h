#pragma once
// Editor of the default credentials table: a line editor for ASCII letters and digits only, up to
// the 63 bytes a device record's user name and password hold; the password column's editor
// shows bullets and starts from the stored password.

#include <QItemDelegate>

class QLoginConfigDelegate : public QItemDelegate
{
    Q_OBJECT
public:
    explicit QLoginConfigDelegate(QObject *parent = nullptr);
    ~QLoginConfigDelegate() override;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(
        QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override;
};
