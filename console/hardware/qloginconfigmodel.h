#pragma once
// The list behind the default credentials dialog: pairs of user name and password, in the order
// the add-hardware wizard tries them. The password column shows a mask, never the password; the
// edit role gives the password itself, for the editor.

#include "core/rowtablemodel.h"

#include <QStringList>
#include <QVector>

// One default credential. Two zero-terminated UTF-8 texts; a new record is all zeros.
struct Login_Config_Info
{
    char user[80];
    char password[80];
};

class QLoginConfigModel : public RowTableModel<Login_Config_Info>
{
    Q_OBJECT
public:
    enum Column { UserColumn, PasswordColumn };

    explicit QLoginConfigModel(const QStringList &headers);
    ~QLoginConfigModel() override;

    // A flat list: no row has rows or columns below it.
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(
        int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // A copy of `record` at `row`, which must be 0 to rowCount(); false, and no row, otherwise.
    bool insertRecord(int row, const Login_Config_Info &record);
    // False for a row that does not exist.
    bool removeRecord(int row);
    // Tells the views to read everything again.
    void resetModel();
    // Copies of the rows, in order.
    QVector<Login_Config_Info> records() const;
};
