#pragma once
// "Default User Names and Passwords": the list of user name and password pairs the add-hardware
// wizard tries, in order, on each device a LAN scan finds. The list lives in TarvexConfig.ini of
// the working directory as the settings array DefaultUserInfo (keys Username and Password); it is
// read when the dialog opens and written on "OK". "Cancel" writes nothing.
//
// Passwords are read through CPasswordSettings (protected values, and plain ones from older
// files) and written only protected. "OK" writes the whole list or nothing: when a password
// cannot be protected (the key file cannot be made or read) or the file cannot be written, a box
// says the list was not saved and the dialog stays open with the edits. The array is written
// afresh, so a removed pair leaves no stored password behind.

#include <QDialog>

class QLoginConfigModel;
class QPushButton;
class QTableView;

class CDevLoginCfg : public QDialog
{
    Q_OBJECT
public:
    explicit CDevLoginCfg(QWidget *parent = nullptr);
    ~CDevLoginCfg() override;

private slots:
    void OnClicked();

private:
    void load();
    // Writes the list; false, after saying why, when nothing could be written.
    bool save();

    QTableView *m_view = nullptr;
    QLoginConfigModel *m_model = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_remove = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
};
