#pragma once
// The user access summary page: the users table with each account's access flags and, for one
// user, that user's rights on every camera, changed in place with check boxes. Changes stay in the
// tables until saved: the unsaved-changes bar comes with the first change; Yes saves, No reloads,
// and leaving the page (saveInfo) asks first. A save writes only the records that differ from
// what is stored. Only the accounts the logged-in user may see are shown or written.
//
// The main window calls showInfo() on entering the page and saveInfo() on leaving it; both are
// virtual so that a test can put a recording page in this page's place.

#include <QString>
#include <QWidget>

#include <memory>

class CSaveTip;
class QCheckBoxDelegate;
class QLabel;
class QTableView;
class QUserAccessModel;

class CUserInfo : public QWidget
{
    Q_OBJECT
public:
    explicit CUserInfo(QWidget *parent = nullptr);
    ~CUserInfo() override;

    // An empty name shows every account the logged-in user may see; a user's name shows that
    // user's rights on every camera. Either way the page starts clean.
    virtual void showInfo(const QString &name);
    // Writes the changed user flags and, unless `usersOnly`, the shown user's changed channel
    // rights, asking first when the bar was not answered. A failed write is reported and the page
    // keeps its changes.
    virtual void saveInfo(bool usersOnly);

public slots:
    // A flag is about to change in either table.
    void dataChanged();
    // Keeps "Access to Cameras" and the cameras' access flags in step.
    void selectAll(bool value);
    // The bar was answered: true for Yes.
    void saveConfig(bool yes);

private:
    // False when a write failed.
    bool writeChanges(bool usersOnly);
    void keepChanged();

    bool m_changed = false;
    QString m_shownName;
    CSaveTip *m_saveTip;
    bool m_ask = false;
    QLabel *m_title;
    QLabel *m_cameraTitle;
    QTableView *m_usersView;
    QTableView *m_cameraView;
    QUserAccessModel *m_usersModel;
    QUserAccessModel *m_cameraModel;
    std::unique_ptr<QCheckBoxDelegate> m_usersDelegate;
    std::unique_ptr<QCheckBoxDelegate> m_cameraDelegate;
};
