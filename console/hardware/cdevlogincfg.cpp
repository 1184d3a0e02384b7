/*
 * Edits a list of user name and password pairs held in a table model between load, which fills it
 * from the settings file, and save, which writes it back. Add, Remove and OK share one slot that
 * tells them apart by sender, and OK closes the dialog just when save succeeds. save works in
 * stages: it protects the passwords, checks the file, remembers the old entries, writes and syncs,
 * and puts the old entries back if the sync fails.
 */
#include "cdevlogincfg.h"

#include "core/cmessagebox.h"
#include "cpasswordsettings.h"
#include "dttextfield.h"
#include "qloginconfigdelegate.h"
#include "qloginconfigmodel.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QSettings>
#include <QTableView>

namespace {

const char ConfigFile[] = "TarvexConfig.ini";
const char ArrayName[] = "DefaultUserInfo";
const char UserKey[] = "Username";
const char PasswordKey[] = "Password";

} // namespace

CDevLoginCfg::CDevLoginCfg(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(tr("Default User Names and Passwords"));

    // The view does not take ownership of its model, so the dialog becomes the parent.
    m_model = new QLoginConfigModel({ tr("User Name"), tr("Password") });
    m_model->setParent(this);
    m_view = new QTableView(this);
    m_view->setObjectName(QStringLiteral("tbDefault"));
    m_view->setModel(m_model);
    // Nor does setItemDelegate take ownership; the view as parent deletes the delegate.
    m_view->setItemDelegate(new QLoginConfigDelegate(m_view));
    m_view->setFocusPolicy(Qt::NoFocus);
    // These triggers include a change of the current cell, so moving to a cell opens its editor
    // without a double-click.
    m_view->setEditTriggers(QAbstractItemView::AllEditTriggers);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setColumnWidth(QLoginConfigModel::UserColumn, 100);
    m_view->setColumnWidth(QLoginConfigModel::PasswordColumn, 100);

    auto *note = new QLabel(tr("If you have changed the user name and password for a camera,you "
                               "should add them to this list"),
        this);
    note->setWordWrap(true);
    m_add = new QPushButton(tr("Add"), this);
    m_remove = new QPushButton(tr("Remove"), this);
    m_ok = new QPushButton(tr("OK"), this);
    m_cancel = new QPushButton(tr("Cancel"), this);

    auto *grid = new QGridLayout(this);
    grid->addWidget(note, 0, 0, 1, 2);
    grid->addWidget(m_view, 1, 0, 2, 1);
    grid->addWidget(m_add, 1, 1);
    grid->addWidget(m_remove, 2, 1, Qt::AlignTop);
    grid->addWidget(m_ok, 4, 0, Qt::AlignRight);
    grid->addWidget(m_cancel, 4, 1);
    grid->setRowStretch(2, 1); // the list takes the height

    // Room for several pairs without scrolling.
    resize(420, 320);

    connect(m_add, &QPushButton::clicked, this, &CDevLoginCfg::OnClicked);
    connect(m_remove, &QPushButton::clicked, this, &CDevLoginCfg::OnClicked);
    connect(m_ok, &QPushButton::clicked, this, &CDevLoginCfg::OnClicked);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::close);

    load();
}

CDevLoginCfg::~CDevLoginCfg() = default;

void CDevLoginCfg::load()
{
    QSettings settings(QString::fromLatin1(ConfigFile), QSettings::IniFormat);
    // A missing file or array gives size 0 and an empty list.
    const int size = settings.beginReadArray(QString::fromLatin1(ArrayName));
    for (int i = 0; i < size; ++i) {
        settings.setArrayIndex(i);
        // Zeroed, so that a key missing from the file leaves an empty text.
        Login_Config_Info record {};
        // A hand-edited value longer than the field is cut at a character boundary.
        DtText::set(record.user, settings.value(QString::fromLatin1(UserKey)).toString());
        DtText::set(
            record.password, CPasswordSettings::read(settings, QString::fromLatin1(PasswordKey)));
        // Appending keeps the file's order, which is the order in which the pairs are tried.
        m_model->insertRecord(m_model->rowCount(), record);
        m_model->resetModel();
    }
    settings.endArray();
}

void CDevLoginCfg::OnClicked()
{
    // sender() is set just during a signal; on a direct call it is null and no branch runs.
    const QObject *from = sender();
    if (from == m_add) {
        // Disabling the view takes the focus from an open cell editor, on which Qt's standard
        // delegates commit their text. It comes before the model reset, which closes editors.
        m_view->setEnabled(false);
        m_model->insertRecord(m_model->rowCount(), Login_Config_Info {});
        m_model->resetModel();
        m_view->setEnabled(true);
    } else if (from == m_remove) {
        // -1 when no cell is current; Remove then does nothing.
        const int row = m_view->currentIndex().row();
        if (row >= 0)
            m_model->removeRecord(row);
    } else if (from == m_ok) {
        // As for Add: save reads the model, which does not hold text still in an open editor.
        m_view->setEnabled(false);
        const bool saved = save();
        m_view->setEnabled(true);
        if (saved)
            close();
    }
}

bool CDevLoginCfg::save()
{
    const QVector<Login_Config_Info> records = m_model->records();

    // Every password is protected before anything is written: a list is stored whole or not at
    // all, never with user names whose passwords were left out.
    QStringList storedPasswords;
    for (const Login_Config_Info &record : records) {
        const QString password = DtText::get(record.password);
        // An empty password is stored as an empty text without being protected, so an empty result
        // for any other password can only mean failure.
        const QString stored
            = password.isEmpty() ? QString() : CPasswordSettings::protect(password);
        if (!password.isEmpty() && stored.isEmpty()) {
            CMessageBox::warning(this,
                tr("The list was not saved: its passwords cannot be protected, because the key "
                   "file %1 cannot be made or read.")
                    .arg(CPasswordSettings::keyFilePath()));
            return false;
        }
        storedPasswords << stored;
    }

    const QString file = QString::fromLatin1(ConfigFile);
    const QString notWritten = tr("The list was not saved: %1 cannot be written.")
                                   .arg(QFileInfo(file).absoluteFilePath());
    QSettings settings(file, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError) {
        CMessageBox::warning(this, notWritten);
        return false;
    }
    // The list as the file holds it, to take back a write that does not reach the file: the
    // process keeps one copy of the file's settings, and an unwritten change left there would go
    // out with the next write of any other setting.
    const QString group = QString::fromLatin1(ArrayName);
    // Keys are relative to the group and include the array's bookkeeping: "size", "1/Username",
    // "1/Password" and so on, as QSettings numbers array entries from 1.
    QMap<QString, QVariant> before;
    settings.beginGroup(group);
    for (const QString &key : settings.allKeys())
        before.insert(key, settings.value(key));
    settings.endGroup();

    // Writing an array replaces just the entries it reaches: going from five pairs to three would
    // leave entries 4 and 5 in the file.
    settings.remove(group);
    // With the size given, an empty list is recorded as size 0.
    settings.beginWriteArray(group, int(records.size()));
    for (int i = 0; i < records.size(); ++i) {
        settings.setArrayIndex(i);
        settings.setValue(QString::fromLatin1(UserKey), DtText::get(records.at(i).user));
        settings.setValue(QString::fromLatin1(PasswordKey), storedPasswords.at(i));
    }
    settings.endArray();
    // QSettings would otherwise write later, and the status below would not yet tell of a failed
    // write.
    settings.sync();
    if (settings.status() == QSettings::NoError)
        return true;

    // Removing first drops new entries that had no counterpart before; the loop then joins group
    // and relative key again, as in "DefaultUserInfo/1/Username".
    settings.remove(group);
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        settings.setValue(group + QLatin1Char('/') + it.key(), it.value());
    CMessageBox::warning(this, notWritten);
    return false;
}

#include "moc_cdevlogincfg.cpp"
