#include "core/csavetip.h"
#include "core/cserverinfo.h"
#include "core/cservermodel.h"
#include "core/cservicestable.h"
#include "restarttip.h"
#include "scriptedservicecontrol.h"

#include "csysteminfo.h"
#include "dttextfield.h"
#include "modalresponder.h"
#include "tempdataroot.h"
#include "testmain.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTimer>

#include <memory>

class TestCServerInfo : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void rowEditing_data();
    void rowEditing();
    void saveWritesOnlyChangedFields();
    void noRealDifferenceWritesNothing();
    void noOnBarReloads();
    void restartFailures_data();
    void restartFailures();
    void failedWriteDoesNotRestart();
    void portClashGivesOneBox();
    void longAddressStaysInItsField();
    void valueBeyondTheRangeIsBroughtIntoIt_data();
    void valueBeyondTheRangeIsBroughtIntoIt();
    void restartTipStaysForTheWholeWait_data();
    void restartTipStaysForTheWholeWait();
    void failedReadIsReported_data();
    void failedReadIsReported();

private:
    DT_SERVER_INFO stored() const;
    void store(const DT_SERVER_INFO &record);
    QLineEdit *edit(int column) const;
    void type(int column, const QString &text);
    CSaveTip *bar() const;
    // Runs `statement` on the page's database over a connection of its own.
    void execBesideThePage(const QString &statement);

    // Declared before m_page, so that even without cleanup() the page would be destroyed before
    // its data folder.
    std::unique_ptr<TestSupport::TempDataRoot> m_root;
    std::unique_ptr<CServerInfo> m_page;
};

// The order matters: the data folder, the database connection, the record, then the page that
// reads it. A check that fails here makes Qt Test skip the test function.
void TestCServerInfo::init()
{
    m_root = std::make_unique<TestSupport::TempDataRoot>();
    CSystemInfo *data = CSystemInfo::CreateInstence();
    data->SetEngine("");
    QCOMPARE(data->ConnectDatabase("", 0, "", "", "velmora"), 0);
    QVERIFY(data->LoadSystemInfo() >= 0);
    DT_SERVER_INFO record = stored();
    // A stored 0 differs from what the page displays, which is 1025. rowEditing and
    // saveWritesOnlyChangedFields use this to tell a displayed value from a written one. The 64
    // clients and the name Brannock are expected by later tests as well.
    record.internetPort = 0;
    record.maxClients = 64;
    DtText::set(record.name, QStringLiteral("Brannock"));
    store(record);
    m_page = std::make_unique<CServerInfo>();
    // No wait between stop and start, so the saving tests run fast; restartTipStaysForTheWholeWait
    // sets its own delay.
    m_page->setRestartDelay(0);
    m_page->show();
    m_page->showInfo();
}

void TestCServerInfo::cleanup()
{
    // Taken down in the reverse order of init(): the page while the data object still exists, and
    // the folder after the object that uses the database in it.
    m_page.reset();
    CSystemInfo::DestroyInstence();
    m_root.reset();
}

// Reads the record from the data layer and not from the page, so tests can compare what was saved
// with what is shown. With no list or an empty one it returns a zeroed record instead of failing
// the test.
DT_SERVER_INFO TestCServerInfo::stored() const
{
    CSystemInfo *data = CSystemInfo::GetInstence();
    DT_SERVER_INFO_LIST *list = data->GetServerParam(DT_REQ_SERVER_GET_ALL, nullptr, 0, false);
    DT_SERVER_INFO record {};
    // Copied out before the list is released, as the items belong to the list.
    if (list && list->count > 0)
        record = list->items[list->count - 1];
    data->ReleaseServerParamList(list);
    return record;
}

void TestCServerInfo::store(const DT_SERVER_INFO &record)
{
    // A failing QVERIFY returns from this helper only. The test is marked as failed, but its
    // remaining lines still run.
    QVERIFY(CSystemInfo::GetInstence()->SetServerParam(DT_REQ_SERVER_MODIFY, &record, 1) >= 0);
}

QLineEdit *TestCServerInfo::edit(int column) const
{
    // Looks the cell up on each call, so a test need not keep a pointer across a reload. The
    // result is null for a column whose cell is not a line edit, such as the internet access check
    // box.
    return qobject_cast<QLineEdit *>(m_page->findChild<QTableWidget *>()->cellWidget(0, column));
}

// Types into a field and leaves it, as a person does.
void TestCServerInfo::type(int column, const QString &text)
{
    QLineEdit *field = edit(column);
    field->setFocus();
    field->selectAll();
    field->del();
    field->insert(text); // through the field's validator and length limit, as typing is
    // Return ends the edit without a change of focus, which would need an active window.
    QTest::keyClick(field, Qt::Key_Return);
}

CSaveTip *TestCServerInfo::bar() const
{
    return m_page->findChild<CSaveTip *>();
}

// The typed values meet a stored port of 8685, 64 clients and the name Brannock. Ports 0 and 1024
// are raised to 1025, while 80 and 554 are kept although they are lower. An emptied field gets its
// old value back and does not count as a change.
void TestCServerInfo::rowEditing_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("changed");
    const int local = CServerModel::LocalPortColumn;
    const int clients = CServerModel::MaxClientsColumn;
    QTest::newRow("1024 becomes 1025") << local << "1024"
                                       << "1025" << true;
    QTest::newRow("80 stays") << local << "80"
                              << "80" << true;
    QTest::newRow("554 stays") << local << "554"
                               << "554" << true;
    QTest::newRow("0 becomes 1025") << local << "0"
                                    << "1025" << true;
    QTest::newRow("1025 stays") << local << "1025"
                                << "1025" << true;
    QTest::newRow("same port") << local << "8685"
                               << "8685" << false;
    QTest::newRow("clients 0 becomes 1") << clients << "0"
                                         << "1" << true;
    // The cast is needed because the column was added as int and Qt Test checks the type of the
    // data streamed into it; local and clients are int variables already.
    QTest::newRow("emptied name comes back") << int(CServerModel::NameColumn) << ""
                                             << "Brannock" << false;
    QTest::newRow("emptied port comes back") << local << ""
                                             << "8685" << false;
}

void TestCServerInfo::rowEditing()
{
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(bool, changed);
    // The rows "same port" and "emptied port comes back" hold only if the new database starts with
    // this port.
    QCOMPARE(stored().localPort, 8685);
    // A stored internet port of 0 is shown after the port rule.
    QCOMPARE(edit(CServerModel::InternetPortColumn)->text(), QStringLiteral("1025"));
    type(column, typed);
    QCOMPARE(edit(column)->text(), shown);
    // The bar follows the corrected value, not the typed text: 1024 ends as 1025, which differs
    // from 8685, so the bar shows, while typing 8685 again leaves it hidden.
    QCOMPARE(bar()->isVisible(), changed);
}

void TestCServerInfo::saveWritesOnlyChangedFields()
{
    ScriptedServiceControl control;
    const DT_SERVER_INFO before = stored();
    bool disabledDuringRestart = false;
    // Runs in the middle of the restart, the only moment at which the page can be seen disabled;
    // the end of the test checks that it is enabled again.
    control.onStart = [&] { disabledDuringRestart = !m_page->isEnabled(); };
    type(CServerModel::NameColumn, QStringLiteral("Hauptserver"));
    QVERIFY(bar()->isVisible());
    // Emitting the signal replaces the click on the bar. Save and restart are over when it
    // returns, so the results can be read at once.
    emit bar()->saveCfg(true);

    DT_SERVER_INFO expected = before;
    DtText::set(expected.name, QStringLiteral("Hauptserver"));
    const DT_SERVER_INFO after = stored();
    // Comparing the whole struct as bytes catches a change to a field that the test does not name.
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(&after), sizeof after),
        QByteArray(reinterpret_cast<const char *>(&expected), sizeof expected));
    QCOMPARE(after.internetPort, 0); // shown as 1025, never edited, never written
    QCOMPARE(
        control.controlCalls(), QList<QByteArray>({ "stop Orvane_Server", "start Orvane_Server" }));
    QVERIFY(!bar()->isVisible());
    QCOMPARE(edit(CServerModel::NameColumn)->text(), QStringLiteral("Hauptserver"));
    QVERIFY(disabledDuringRestart);
    QVERIFY(m_page->isEnabled());
}

void TestCServerInfo::noRealDifferenceWritesNothing()
{
    ScriptedServiceControl control;
    auto *access = qobject_cast<QCheckBox *>(
        m_page->findChild<QTableWidget *>()->cellWidget(0, CServerModel::InternetAccessColumn));
    // Switched once and back again below: the value ends where it began, but the bar stays up
    // because it reports that something was touched.
    access->setChecked(!access->isChecked());
    QVERIFY(edit(CServerModel::InternetAddressColumn)->isEnabled() == access->isChecked());
    access->setChecked(!access->isChecked());
    QVERIFY(bar()->isVisible());

    // Leaving the page asks, and then finds nothing to write.
    TestSupport::ModalResponder responder;
    responder.pressButton("Yes");
    m_page->saveInfo();
    QCOMPARE(responder.seen().size(), 1);
    QCOMPARE(responder.seen().first().text,
        QStringLiteral("You have made changes to the configuration. Save the changes to "
                       "apply them to the system?"));
    // The answer was Yes, yet no stop or start follows, because the row equals the stored record
    // again.
    QVERIFY(control.controlCalls().isEmpty());
}

void TestCServerInfo::noOnBarReloads()
{
    ScriptedServiceControl control;
    type(CServerModel::MaxClientsColumn, QStringLiteral("100"));
    emit bar()->saveCfg(false);
    // No reads the record again, so the typed 100 gives way to the stored 64.
    QCOMPARE(edit(CServerModel::MaxClientsColumn)->text(), QStringLiteral("64"));
    QCOMPARE(stored().maxClients, 64);
    QVERIFY(control.controlCalls().isEmpty());
    QVERIFY(!bar()->isVisible());
}

void TestCServerInfo::restartFailures_data()
{
    QTest::addColumn<bool>("stopWorks");
    QTest::addColumn<bool>("startWorks");
    QTest::addColumn<QList<QByteArray>>("calls");
    // The start is scripted to work, so only the failed stop can explain why it is missing from
    // the calls.
    QTest::newRow("stop fails") << false << true << QList<QByteArray> { "stop Orvane_Server" };
    QTest::newRow("start fails") << true << false
                                 << QList<QByteArray> { "stop Orvane_Server",
                                        "start Orvane_Server" };
}

void TestCServerInfo::restartFailures()
{
    QFETCH(bool, stopWorks);
    QFETCH(bool, startWorks);
    QFETCH(QList<QByteArray>, calls);
    ScriptedServiceControl control;
    control.stopWorks = stopWorks;
    control.startWorks = startWorks;
    type(CServerModel::MaxClientsColumn, QStringLiteral("100"));
    TestSupport::ModalResponder responder;
    responder.pressButton("OK");
    emit bar()->saveCfg(true);
    // The record is written before the restart is tried, so the new value stays stored although
    // the restart fails.
    QCOMPARE(stored().maxClients, 100);
    QCOMPARE(control.controlCalls(), calls);
    QCOMPARE(responder.seen().size(), 1);
    QCOMPARE(responder.seen().first().text, QStringLiteral("Restart Service failed"));
}

// A server that cannot listen on the new port leaves the marker and ends: one box tells what to
// do, and the services page, polling beside it as in the console, does not add its own.
void TestCServerInfo::portClashGivesOneBox()
{
    ScriptedServiceControl control;
    control.startWorks = false;
    // The marker is written during the start call, so it already exists when the page learns that
    // the start failed. That is how this case gets a more exact text than the plain failure in
    // restartFailures.
    control.onStart = [] {
        QFile marker(CServicesTable::markerPath());
        QVERIFY(marker.open(QIODevice::WriteOnly));
        marker.write("Address already in use\n");
    };
    QTableWidget servicesTable(0, 4);
    // A second reader of the same marker file, with its own running timer. If the page left the
    // marker in place, the next poll would add a second box.
    CServicesTable servicesRow(&servicesTable);
    type(CServerModel::LocalPortColumn, QStringLiteral("9001"));
    TestSupport::ModalResponder responder;
    responder.pressButton("OK");
    emit bar()->saveCfg(true);
    QCOMPARE(stored().localPort, 9001);
    // Beyond the services row's poll of once a second.
    QTest::qWait(int(servicesRow.pollTimer().interval() * 1.5));
    QCOMPARE(responder.seen().size(), 1);
    QCOMPARE(responder.seen().first().text,
        QStringLiteral("Restart Service failed: the server cannot listen on its local port. "
                       "Enter another local port and save again."));
    QVERIFY(!QFile::exists(CServicesTable::markerPath()));
}

void TestCServerInfo::failedWriteDoesNotRestart()
{
    ScriptedServiceControl control;
    // The database refuses every change of a server record.
    execBesideThePage(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON servers "
                                     "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    type(CServerModel::MaxClientsColumn, QStringLiteral("100"));
    TestSupport::ModalResponder responder;
    responder.pressButton("OK");
    emit bar()->saveCfg(true);
    // One box for the failed write, and none for a restart, since a failed write ends the save
    // before any service call.
    QCOMPARE(responder.seen().size(), 1);
    QCOMPARE(responder.seen().first().text,
        QStringLiteral("Database error, modify server access failure!"));
    QVERIFY(control.controlCalls().isEmpty());
    QCOMPARE(stored().maxClients, 64);
    // The edit is not lost without a word: it stays, and leaving the page asks again.
    QCOMPARE(edit(CServerModel::MaxClientsColumn)->text(), QStringLiteral("100"));
    // The page asks only while it holds an unsaved change, so a second box proves that the edit is
    // still pending after the failed save.
    responder.pressButton("No");
    m_page->saveInfo();
    QCOMPARE(responder.seen().size(), 2);
    QCOMPARE(responder.seen().last().text,
        QStringLiteral("You have made changes to the configuration. Save the changes to "
                       "apply them to the system?"));
}

void TestCServerInfo::longAddressStaysInItsField()
{
    ScriptedServiceControl control;
    auto *access = qobject_cast<QCheckBox *>(
        m_page->findChild<QTableWidget *>()->cellWidget(0, CServerModel::InternetAccessColumn));
    // The address field can be edited only while this box is checked, as
    // noRealDifferenceWritesNothing shows.
    access->setChecked(true);
    // 40 characters, several of them two bytes long: more than the field's 34 bytes.
    const QString address = QStringLiteral("\u00e4\u00f6\u00fc") + QString(37, QLatin1Char('a'));
    type(CServerModel::InternetAddressColumn, address);
    type(CServerModel::InternetPortColumn, QStringLiteral("8080"));
    emit bar()->saveCfg(true);
    const DT_SERVER_INFO after = stored();
    QCOMPARE(after.internetPort, 8080);
    QCOMPARE(after.internetAccess, uint8_t(1));
    const QByteArray storedAddress = DtText::bytes(after.internetAddress);
    QVERIFY(storedAddress.size() <= 34);
    // The stored bytes must be an unchanged beginning of the address; the check after it asks that
    // the field shows that same shortened text, not the full one.
    QVERIFY(address.toUtf8().startsWith(storedAddress));
    QCOMPARE(edit(CServerModel::InternetAddressColumn)->text(), QString::fromUtf8(storedAddress));
}

void TestCServerInfo::execBesideThePage(const QString &statement)
{
    {
        // A connection with a name of its own leaves the default connection alone. The inner block
        // ends the lifetime of the query and the database handle before removeDatabase(), which Qt
        // requires to run with no open users of the connection.
        QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "raw");
        raw.setDatabaseName(m_root->filePath(QStringLiteral("velmora.db")));
        QVERIFY(raw.open());
        QSqlQuery query(raw);
        QVERIFY2(query.exec(statement), qPrintable(query.lastError().text()));
    }
    QSqlDatabase::removeDatabase("raw");
}

// The upper ends of the ranges are 65535 for both ports and 500 for the clients. A value above is
// brought down to the end, not refused: 70000 becomes 65535 and 600 becomes 500.
void TestCServerInfo::valueBeyondTheRangeIsBroughtIntoIt_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("changed");
    const int local = CServerModel::LocalPortColumn;
    const int internet = CServerModel::InternetPortColumn;
    const int clients = CServerModel::MaxClientsColumn;
    QTest::newRow("local port 70000") << local << "70000"
                                      << "65535" << true;
    QTest::newRow("internet port 99999") << internet << "99999"
                                         << "65535" << true;
    QTest::newRow("600 clients") << clients << "600"
                                 << "500" << true;
    QTest::newRow("emptied port") << local << ""
                                  << "8685" << false;
    QTest::newRow("emptied clients") << clients << ""
                                     << "64" << false;
}

// Typed and left by moving the focus, as a person leaves a field: the field shows what the row
// takes, the bar shows exactly when the row changed, and a save writes what was shown.
void TestCServerInfo::valueBeyondTheRangeIsBroughtIntoIt()
{
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(bool, changed);
    ScriptedServiceControl control;
    // Gives the internet port a stored value of 8080 in place of the 0 from init(), and switches
    // internet access on. The page was filled before this, so it has to read the record again.
    DT_SERVER_INFO record = stored();
    record.internetAccess = 1;
    record.internetPort = 8080;
    store(record);
    m_page->showInfo();
    m_page->activateWindow(); // no window manager under a bare X server
    QVERIFY(QTest::qWaitForWindowActive(m_page.get()));

    QLineEdit *field = edit(column);
    field->setFocus();
    // The edit is ended by the loss of focus, so the field must really have had it first;
    // otherwise the correction might not run at all.
    QTRY_VERIFY(field->hasFocus());
    field->selectAll();
    field->del();
    field->insert(typed);
    QCOMPARE(field->text(), typed); // typing lets it stand
    edit(CServerModel::NameColumn)->setFocus();
    QTRY_VERIFY(!field->hasFocus());

    QCOMPARE(field->text(), shown);
    QCOMPARE(bar()->isVisible(), changed);
    const DT_SERVER_INFO before = stored();
    TestSupport::ModalResponder responder;
    // Prepared for the unchanged rows too, where the page must leave without asking and the count
    // of boxes stays 0.
    responder.pressButton("Yes");
    m_page->saveInfo(); // leaving the page
    QCOMPARE(responder.seen().size(), changed ? 1 : 0);
    const DT_SERVER_INFO after = stored();
    // Indexed by the table column: 1 is the local port, 4 the internet port and 5 the number of
    // clients. The zeros fill columns that no data row uses. For the row "600 clients", values[5]
    // must read 500.
    const int values[] = { 0, after.localPort, 0, 0, after.internetPort, after.maxClients };
    QCOMPARE(QString::number(values[column]), shown);
    if (!changed) {
        // For an emptied field nothing at all may change in the record, not even a field other
        // than the one edited.
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(&after), sizeof after),
            QByteArray(reinterpret_cast<const char *>(&before), sizeof before));
    }
}

void TestCServerInfo::restartTipStaysForTheWholeWait_data()
{
    QTest::addColumn<bool>("onTheBar");
    QTest::newRow("confirmed on the save bar") << true;
    QTest::newRow("confirmed in the leave-page question") << false;
}

void TestCServerInfo::restartTipStaysForTheWholeWait()
{
    QFETCH(bool, onTheBar);
    ScriptedServiceControl control;
    // Long enough for the timer below to look about 30 times, at one look every 20 ms.
    m_page->setRestartDelay(600);
    m_page->activateWindow(); // no window manager under a bare X server
    QVERIFY(QTest::qWaitForWindowActive(m_page.get()));
    type(CServerModel::MaxClientsColumn, QStringLiteral("100"));
    QVERIFY(bar()->isVisible());

    // Looked at all through the wait, which runs while the page is disabled.
    int looks = 0;
    int shown = 0;
    QTimer look;
    look.setInterval(20);
    connect(&look, &QTimer::timeout, this, [&] {
        // Looks outside the restart do not count. The disabled page marks the wait, so the tip is
        // asked for only then.
        if (m_page->isEnabled())
            return;
        ++looks;
        shown += shownRestartTip() ? 1 : 0;
    });
    look.start();
    // A click meanwhile (a person waiting clicks about) does not take the tip away.
    QTimer::singleShot(300, this, [this] {
        // At 300 ms the click falls in the middle of the 600 ms wait.
        QTest::mouseClick(m_page->findChild<QTableWidget *>()->viewport(), Qt::LeftButton);
    });

    TestSupport::ModalResponder responder;
    // Both ways to confirm lead to the same restart. On the bar no question is asked; through
    // saveInfo() the box has to be closed before the wait begins.
    if (onTheBar) {
        QTest::mouseClick(
            bar()->findChild<QPushButton *>(QStringLiteral("SaveYes")), Qt::LeftButton);
    } else {
        responder.pressButton("Yes");
        m_page->saveInfo();
        QCOMPARE(responder.seen().size(), 1);
    }
    look.stop();
    QCOMPARE(
        control.controlCalls(), QList<QByteArray>({ "stop Orvane_Server", "start Orvane_Server" }));
    // Without a minimum, zero looks would equal zero sightings and the next check would pass
    // without having tested anything. Ten of about 30 leaves room for a slow machine.
    QVERIFY2(looks >= 10, qPrintable(QString::number(looks)));
    // Equal counts mean that the tip was there at every look, before and after the click.
    QCOMPARE(shown, looks);
    QVERIFY(!shownRestartTip());
}

void TestCServerInfo::failedReadIsReported_data()
{
    QTest::addColumn<bool>("saving");
    QTest::newRow("entering the page") << false;
    QTest::newRow("saving") << true;
}

// The server record always exists: a read that brings none back failed (here the table is gone
// for a moment, as with a lost connection), and the page says so instead of showing an empty
// table or dropping an edit.
void TestCServerInfo::failedReadIsReported()
{
    QFETCH(bool, saving);
    ScriptedServiceControl control;
    if (saving)
        type(CServerModel::MaxClientsColumn, QStringLiteral("100"));
    // Renaming the table makes statements on it fail while its data survives, so it can be put
    // back below.
    execBesideThePage(QStringLiteral("ALTER TABLE servers RENAME TO servers_away"));

    TestSupport::ModalResponder responder;
    responder.pressButton("OK");
    if (saving)
        emit bar()->saveCfg(true);
    else
        m_page->showInfo();
    QCOMPARE(responder.seen().size(), 1);
    QCOMPARE(responder.seen().first().text,
        saving ? QStringLiteral("Database error, modify server access failure!")
               : QStringLiteral("Database error, read server access failure!"));
    // The row stays in the table after the failed read, with the values loaded earlier: 64 on
    // entering the page, or the typed 100 when saving.
    QCOMPARE(m_page->findChild<QTableWidget *>()->rowCount(), 1);
    QCOMPARE(edit(CServerModel::MaxClientsColumn)->text(),
        saving ? QStringLiteral("100") : QStringLiteral("64"));
    QVERIFY(control.controlCalls().isEmpty());

    // Once the database answers again, the edit kept is saved.
    execBesideThePage(QStringLiteral("ALTER TABLE servers_away RENAME TO servers"));
    if (saving) {
        // The question appears because the edit is still pending; this time the write goes
        // through.
        responder.pressButton("Yes");
        m_page->saveInfo();
        QCOMPARE(stored().maxClients, 100);
    }
}

ORVANE_TEST_MAIN(TestCServerInfo)
#include "tst_cserverinfo.moc"
