#pragma once
// The user list editor, page 1 of the add-users wizard: a form that creates an account at once,
// and a table of the accounts the logged-in user may see, each with an "Editor" cell (the user
// properties dialog) and a "Delete" cell. Every fill reads the database anew.

#include <QWidget>

class QLineEdit;
class QRadioButton;
class QTableWidget;
class QTableWidgetItem;

class CUserEdit : public QWidget
{
    Q_OBJECT
public:
    // Item-data roles of a row's first cell, the same as the navigation tree's user nodes.
    enum Role {
        KeyRole = Qt::UserRole + 1, // the user key as text
        TypeRole = Qt::UserRole + 2, // the user type as int
    };

    explicit CUserEdit(QWidget *parent = nullptr);
    ~CUserEdit() override;

public slots:
    // "Add User": checks the form, then creates the account.
    void addBasicUser();
    // A click in the "Editor" or "Delete" column.
    void itemEdit(QTableWidgetItem *item);

private:
    void upUserList();
    void deleteUser(int row);
    void clearFields();

    QLineEdit *m_name;
    QLineEdit *m_password;
    QLineEdit *m_confirmation;
    QRadioButton *m_administrator;
    QRadioButton *m_basic;
    QTableWidget *m_users;
};
