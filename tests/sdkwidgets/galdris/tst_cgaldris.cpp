/*
 * Drives the schedule editor dialog `CGaldris` through its named child widgets and checks the
 * result in the database, not just on screen. A fresh SQLite database is opened before a test row
 * runs and dropped after it, so rows do not see one another's schedules. Helpers either write a
 * schedule directly, bypassing the dialog, or read the stored records back byte for byte. The
 * database and any translator must be in place before an editor is constructed, because the
 * constructor already fills the schedule list.
 */
#include "cgaldris.h"

#include "dtshared.h"
#include "dttextfield.h"
#include "markingtranslator.h"
#include "modalresponder.h"
#include "testdatabase.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

#include <cstring>
#include <memory>

using TestSupport::MarkingTranslator;
using TestSupport::ModalResponder;

namespace {

// The stored schedules: name -> whole record.
QMap<QByteArray, QByteArray> storedSchedules()
{
    // QMap sorts by key, so `keys()` gives names in byte order, which the expected lists below
    // rely on. A failed query gives an empty map.
    QMap<QByteArray, QByteArray> result;
    CSystemInfo *db = CSystemInfo::GetInstence();
    DT_SCHEDULES_INFO filter {};
    DT_SCHEDULES_INFO_LIST *list = db->GetSchedulesInfo(385, &filter, 0, false);
    if (!list)
        return result;
    // The bytes are copied before the list is released. Keeping the whole record lets a comparison
    // of two maps notice a change in any field, not only in the name.
    for (int i = 0; i < list->count; ++i)
        result.insert(DtText::bytes(list->items[i].name),
            QByteArray(reinterpret_cast<const char *>(&list->items[i]), sizeof(DT_SCHEDULES_INFO)));
    db->ReleaseSchedulesInfoList(list);
    return result;
}

// Stores a schedule without using the editor. Everything except key and name stays zero, including
// the week, and a negative result from the write counts as failure.
bool addSchedule(const QString &name)
{
    DT_SCHEDULES_INFO record {};
    CSystemInfo::GetGuid(record.key, sizeof(record.key));
    DtText::set(record.name, name);
    return CSystemInfo::GetInstence()->SetSchedulesInfo(301, &record, 1) >= 0;
}

// Finds a child by object name and type. A mismatch in either logs the name and returns null, so
// callers, which use the result unchecked, must pass a name the editor really has.
template<typename T>
T *child(QWidget *editor, const char *name)
{
    T *widget = editor->findChild<T *>(QString::fromLatin1(name));
    if (!widget)
        qWarning("no child %s", name);
    return widget;
}

void click(QWidget *editor, const char *button)
{
    QTest::mouseClick(child<QPushButton>(editor, button), Qt::LeftButton);
}

// Starts a new schedule named `name` that records Monday 0:00-6:00.
void addThroughEditor(QWidget *editor, const QString &name)
{
    // Pressing New has to come first and leave the name field empty, since the key clicks insert
    // into whatever text is there.
    click(editor, "newButton");
    QTest::keyClicks(child<QLineEdit>(editor, "nameEdit"), name);
    auto *grid = child<QTableWidget>(editor, "weekGrid");
    // A column is half an hour, so columns 0 to 11 cover 12 x 30 minutes, which is 6 hours. The
    // selection is made before the button is pressed because the button works on the selected
    // cells.
    grid->setRangeSelected(QTableWidgetSelectionRange(0, 0, 0, 11), true);
    click(editor, "recordButton");
}

QString messageOf(QWidget *editor)
{
    return child<QLabel>(editor, "messageLabel")->text();
}

} // namespace

// Qt Test runs the private slots as tests, with `init` and `cleanup` around each data row; a slot
// ending in `_data` supplies the rows for the test it is named after.
class TestCGaldris : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void addSavesOnceAndSignalsAfterWrite_data();
    void addSavesOnceAndSignalsAfterWrite();
    void cancelWritesNothing();
    void alwaysIsReadOnly();
    void refusedNames_data();
    void refusedNames();
    void failedWriteIsShown();
    void renameAndDelete();
    void cameraPreselectsSchedule_data();
    void cameraPreselectsSchedule();
    void bodyWithoutMarkerIsAlwaysOn();
    void screenshot();

private:
    // Held by pointer so that a new database can be opened for each row and destroyed at a set
    // moment.
    std::unique_ptr<TestDatabase> m_db;
};

void TestCGaldris::init()
{
    m_db = std::make_unique<TestDatabase>(TestDatabase::Engine::Sqlite);
    QString error;
    QVERIFY2(m_db->open(&error), qPrintable(error));
}

void TestCGaldris::cleanup()
{
    // Runs after the test function has returned, so its local editors are destroyed before the
    // database is.
    m_db.reset();
}

void TestCGaldris::addSavesOnceAndSignalsAfterWrite_data()
{
    QTest::addColumn<bool>("modal");
    QTest::newRow("exec") << true;
    QTest::newRow("setModal and show") << false;
}

void TestCGaldris::addSavesOnceAndSignalsAfterWrite()
{
    QFETCH(bool, modal);
    QWidget page;
    // Owned by `page`, which deletes it when the test returns.
    auto *editor = new CGaldris(false, &page);
    bool storedWhenSignalled = false;
    int signals_ = 0;
    // Reads the database while the signal is being delivered, so the flag shows whether the write
    // was finished by then. Checking after the dialog closes could not tell the order.
    connect(editor, &CGaldris::isChange, this, [&] {
        ++signals_;
        storedWhenSignalled = storedSchedules().contains("Night");
    });

    if (modal) {
        editor->setInfo(false);
        ModalResponder responder;
        // Registered before `exec()`, which blocks until the dialog is closed.
        responder.handleWith([](QWidget *shown) {
            addThroughEditor(shown, QStringLiteral("Night"));
            click(shown, "okButton");
        });
        editor->exec();
        QCOMPARE(responder.unexpected(), 0);
        QCOMPARE(editor->result(), int(QDialog::Accepted));
    } else {
        editor->setModal(true);
        editor->setInfo(QStringLiteral("cam2"), QStringLiteral("ALWAYS"), QStringLiteral("KEY-2"),
            DT_RECORD_MODE_SCHEDULE);
        editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(editor));
        addThroughEditor(editor, QStringLiteral("Night"));
        click(editor, "okButton");
        QVERIFY(editor->isHidden());
    }

    QCOMPARE(signals_, 1);
    QVERIFY(storedWhenSignalled);
    const auto stored = storedSchedules();
    QCOMPARE(stored.keys(), (QList<QByteArray> { "ALWAYS", "Night" }));
    // `stored` is const, so the lookup returns a temporary array; the pointer stays valid because
    // the map still holds the same shared bytes.
    const auto *night = reinterpret_cast<const DT_SCHEDULES_INFO *>(stored["Night"].constData());
    // A GUID with hyphens has 32 digits and 4 hyphens, so 36 characters. The new schedule must
    // also have a key of its own, not the one of ALWAYS.
    QCOMPARE(qstrnlen(night->key, sizeof(night->key)), 36u);
    QVERIFY(std::memcmp(night->key,
                reinterpret_cast<const DT_SCHEDULES_INFO *>(stored["ALWAYS"].constData())->key,
                sizeof(night->key))
        != 0);
}

void TestCGaldris::cancelWritesNothing()
{
    CGaldris editor(false, nullptr);
    QSignalSpy changed(&editor, &CGaldris::isChange);
    editor.setInfo(false);
    ModalResponder responder;
    // Name and week are both filled in before cancelling, so a write made during editing would
    // show up too.
    responder.handleWith([](QWidget *shown) {
        addThroughEditor(shown, QStringLiteral("Night"));
        click(shown, "cancelButton");
    });
    editor.exec();
    QCOMPARE(changed.count(), 0);
    QCOMPARE(storedSchedules().keys(), QList<QByteArray> { "ALWAYS" });
}

void TestCGaldris::alwaysIsReadOnly()
{
    QVERIFY(addSchedule(QStringLiteral("Night")));
    const auto before = storedSchedules();
    MarkingTranslator translator("CGaldris");
    // Needed only during construction, when the list gets its texts. The translated name must
    // still be shown once the translator is gone.
    QCoreApplication::installTranslator(&translator);
    CGaldris editor(false, nullptr);
    QCoreApplication::removeTranslator(&translator);
    QSignalSpy changed(&editor, &CGaldris::isChange);

    auto *list = child<QListWidget>(&editor, "scheduleList");
    QCOMPARE(list->count(), 2);
    // ALWAYS is stored under its plain name but listed in translated form, while other names are
    // listed as stored.
    QCOMPARE(list->item(0)->text(), QStringLiteral("[ALWAYS]"));
    QCOMPARE(list->item(1)->text(), QStringLiteral("Night"));
    list->setCurrentRow(0);
    auto *name = child<QLineEdit>(&editor, "nameEdit");
    QCOMPARE(name->text(), QStringLiteral("[ALWAYS]"));
    QVERIFY(name->isReadOnly());
    QVERIFY(!child<QPushButton>(&editor, "deleteButton")->isEnabled());
    QVERIFY(!child<QPushButton>(&editor, "saveButton")->isEnabled());
    QVERIFY(!child<QTableWidget>(&editor, "weekGrid")->isEnabled());

    // Typing into the field and pressing OK still changes nothing.
    QTest::keyClicks(name, QStringLiteral("X"));
    editor.show();
    click(&editor, "okButton");
    QCOMPARE(changed.count(), 0);
    QCOMPARE(storedSchedules(), before);
}

void TestCGaldris::refusedNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("edit"); // rename "Night" instead of adding
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("64 bytes") << QString(64, QLatin1Char('n')) << false;
    // 62 letters plus one accented character make 63 characters but 62 + 2 = 64 bytes in UTF-8, so
    // a limit counted in characters would let it through.
    QTest::newRow("63 bytes and a two-byte character")
        << QString(62, QLatin1Char('n')) + QChar(0xe9) << false;
    QTest::newRow("duplicate") << QStringLiteral("Night") << false;
    // The built-in name is refused in its stored and its shown form, both when adding and when
    // renaming.
    QTest::newRow("ALWAYS") << QStringLiteral("ALWAYS") << false;
    QTest::newRow("translated ALWAYS") << QStringLiteral("[ALWAYS]") << false;
    QTest::newRow("rename to ALWAYS") << QStringLiteral("ALWAYS") << true;
    QTest::newRow("rename to translated ALWAYS") << QStringLiteral("[ALWAYS]") << true;
    QTest::newRow("rename to empty") << QString() << true;
}

void TestCGaldris::refusedNames()
{
    QFETCH(QString, name);
    QFETCH(bool, edit);
    QVERIFY(addSchedule(QStringLiteral("Night")));
    const auto before = storedSchedules();
    MarkingTranslator translator("CGaldris");
    QCoreApplication::installTranslator(&translator);
    CGaldris editor(false, nullptr);
    QSignalSpy changed(&editor, &CGaldris::isChange);
    editor.show();

    if (edit) {
        child<QListWidget>(&editor, "scheduleList")->setCurrentRow(1);
        // `setText` replaces the whole field, even with an empty string, which key clicks could
        // not do.
        child<QLineEdit>(&editor, "nameEdit")->setText(name);
        click(&editor, "saveButton");
    } else {
        click(&editor, "newButton");
        child<QLineEdit>(&editor, "nameEdit")->setText(name);
        click(&editor, "okButton");
        QVERIFY(editor.isVisible());
    }
    // Removed only after the button press, so the translated form of ALWAYS is in effect while the
    // name is checked.
    QCoreApplication::removeTranslator(&translator);

    QVERIFY(!messageOf(&editor).isEmpty());
    QCOMPARE(changed.count(), 0);
    QCOMPARE(storedSchedules(), before);
}

void TestCGaldris::failedWriteIsShown()
{
    // Makes inserts into the table fail, so the name and week are valid and only the write goes
    // wrong. The dialog must then stay open and emit nothing.
    QVERIFY(m_db->failWrites(QStringLiteral("schedules"), QStringLiteral("INSERT")));
    CGaldris editor(false, nullptr);
    QSignalSpy changed(&editor, &CGaldris::isChange);
    editor.show();
    addThroughEditor(&editor, QStringLiteral("Night"));
    click(&editor, "okButton");
    QVERIFY(editor.isVisible());
    QCOMPARE(messageOf(&editor), QStringLiteral("The schedule could not be saved."));
    QCOMPARE(changed.count(), 0);
    QCOMPARE(storedSchedules().keys(), QList<QByteArray> { "ALWAYS" });
}

void TestCGaldris::renameAndDelete()
{
    QVERIFY(addSchedule(QStringLiteral("Night")));
    // Takes the first 36 bytes of the record, so it counts on the key being the first field.
    const QByteArray key = QByteArray(storedSchedules()["Night"].constData(), 36);
    CGaldris editor(false, nullptr);
    QSignalSpy changed(&editor, &CGaldris::isChange);
    editor.show();
    auto *list = child<QListWidget>(&editor, "scheduleList");
    list->setCurrentRow(1);
    auto *field = child<QLineEdit>(&editor, "nameEdit");
    // Without this the typed text would be added to "Night" instead of replacing it.
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("<i>Nights</i>"));
    click(&editor, "saveButton");
    QCOMPARE(changed.count(), 1);
    auto stored = storedSchedules();
    // '<' (0x3C) sorts before 'A' (0x41), so the renamed schedule now comes first.
    QCOMPARE(stored.keys(), (QList<QByteArray> { "<i>Nights</i>", "ALWAYS" }));
    // An unchanged key shows that the rename updated the record instead of replacing it with a new
    // one.
    QCOMPARE(QByteArray(stored["<i>Nights</i>"].constData(), 36), key);
    QCOMPARE(list->currentItem()->text(), QStringLiteral("<i>Nights</i>"));

    // The question names the schedule as typed, never as markup.
    ModalResponder responder;
    // Starts with a value other than the expected one, so the later check fails if the handler
    // never sets it.
    Qt::TextFormat format = Qt::AutoText;
    QString question;
    responder.handleWith([&](QWidget *shown) {
        auto *box = qobject_cast<QMessageBox *>(shown);
        QVERIFY(box);
        // Copied out before the click, since the box may be gone once it is answered.
        format = box->textFormat();
        question = box->text();
        QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
    });
    click(&editor, "deleteButton");
    QVERIFY(responder.waitUntilAnswered());
    QCOMPARE(format, Qt::PlainText);
    QCOMPARE(question, QStringLiteral("Delete the schedule \"<i>Nights</i>\"?"));
    // The spy keeps counting: one signal from the rename and one from the delete.
    QCOMPARE(changed.count(), 2);
    QCOMPARE(storedSchedules().keys(), QList<QByteArray> { "ALWAYS" });
    QCOMPARE(list->count(), 1);
}

void TestCGaldris::cameraPreselectsSchedule_data()
{
    QTest::addColumn<QString>("schedule");
    QTest::addColumn<int>("row");
    QTest::newRow("stored name") << QStringLiteral("Night") << 1;
    QTest::newRow("ALWAYS as shown") << QStringLiteral("[ALWAYS]") << 0;
    QTest::newRow("ALWAYS as stored") << QStringLiteral("ALWAYS") << 0;
}

void TestCGaldris::cameraPreselectsSchedule()
{
    QFETCH(QString, schedule);
    QFETCH(int, row);
    QVERIFY(addSchedule(QStringLiteral("Night")));
    MarkingTranslator translator("CGaldris");
    QCoreApplication::installTranslator(&translator);
    CGaldris editor(false, nullptr);
    // Starts on the other row, so the test passes only if `setInfo` moves the selection.
    child<QListWidget>(&editor, "scheduleList")->setCurrentRow(row == 0 ? 1 : 0);
    editor.setInfo(
        QStringLiteral("<b>cam2</b>"), schedule, QStringLiteral("KEY-2"), DT_RECORD_MODE_MOTION);
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(child<QListWidget>(&editor, "scheduleList")->currentRow(), row);
    auto *camera = child<QLabel>(&editor, "cameraLabel");
    // The editor is never shown here, so `isVisible()` would be false in any case; `isHidden()`
    // tells whether the label itself was hidden.
    QVERIFY(!camera->isHidden());
    QVERIFY(camera->text().contains(QStringLiteral("<b>cam2</b>")));
    QCOMPARE(camera->textFormat(), Qt::PlainText);
}

void TestCGaldris::bodyWithoutMarkerIsAlwaysOn()
{
    QVERIFY(addSchedule(QStringLiteral("Night"))); // a zero body, as the seeded schedule has
    CGaldris editor(false, nullptr);
    child<QListWidget>(&editor, "scheduleList")->setCurrentRow(1);
    auto *grid = child<QTableWidget>(&editor, "weekGrid");
    QCOMPARE(grid->rowCount(), 7);
    QCOMPARE(grid->columnCount(), 48);
    // The user role of a cell holds whether that half hour is recorded. An all-zero week must read
    // as recording in all 7 x 48 cells.
    for (int day = 0; day < 7; ++day)
        for (int slot = 0; slot < 48; ++slot)
            QVERIFY(grid->item(day, slot)->data(Qt::UserRole).toBool());

    // Once edited, the week is kept as edited.
    grid->setRangeSelected(QTableWidgetSelectionRange(6, 40, 6, 47), true);
    editor.show();
    click(&editor, "pauseButton");
    click(&editor, "saveButton");
    // A second editor loads the week from the database, so the checks do not depend on the first
    // one's widgets.
    CGaldris again(false, nullptr);
    child<QListWidget>(&again, "scheduleList")->setCurrentRow(1);
    auto *reread = child<QTableWidget>(&again, "weekGrid");
    // Slot 39, 19:30 to 20:00, lies just before the paused range and must still record.
    QVERIFY(reread->item(6, 39)->data(Qt::UserRole).toBool());
    QVERIFY(!reread->item(6, 40)->data(Qt::UserRole).toBool());
    QVERIFY(!reread->item(6, 47)->data(Qt::UserRole).toBool());
}

void TestCGaldris::screenshot()
{
    QFile css(QStringLiteral(CONSOLE_STYLE_SHEET));
    QVERIFY(css.open(QIODevice::ReadOnly));
    qApp->setStyleSheet(QString::fromUtf8(css.readAll()));
    QVERIFY(addSchedule(QStringLiteral("Night")));
    QWidget page;
    auto *editor = new CGaldris(false, &page);
    editor->setModal(true);
    editor->setInfo(QStringLiteral("cam2"), QStringLiteral("Night"), QStringLiteral("KEY-2"),
        DT_RECORD_MODE_SCHEDULE);
    editor->show();
    QVERIFY(QTest::qWaitForWindowExposed(editor));
    auto *grid = child<QTableWidget>(editor, "weekGrid");
    // Monday to Friday, columns 12 to 35, which is 6:00 to 18:00.
    grid->setRangeSelected(QTableWidgetSelectionRange(0, 12, 4, 35), true);
    click(editor, "pauseButton");
    // Otherwise the selection highlight would cover the cell colours in the picture.
    grid->clearSelection();
    QString folder = qEnvironmentVariable("ORVANE_SCREENSHOT_DIR");
    if (folder.isEmpty())
        folder = QDir::temp().filePath(QStringLiteral("orvane-screenshots"));
    QVERIFY(QDir().mkpath(folder));
    const QString path = QDir(folder).filePath(QStringLiteral("schedule-editor.png"));
    // The image format follows from the .png suffix, and `save` returns false if the file cannot
    // be written.
    QVERIFY(editor->grab().save(path));
    qInfo("screenshot: %s", qPrintable(path));
    // The style sheet applies to the whole application, so it is cleared again.
    qApp->setStyleSheet(QString());
}

ORVANE_TEST_MAIN(TestCGaldris)
#include "tst_cgaldris.moc"
