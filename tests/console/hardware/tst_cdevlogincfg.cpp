// The default credentials dialog over TarvexConfig.ini in the working directory: the list it
// loads, what "Add", "Remove", "OK" and "Cancel" leave in the file, passwords stored only
// protected, and a list that is saved whole or not at all.

#include "hardware/cdevlogincfg.h"

#include "cpasswordsettings.h"
#include "hardware/qloginconfigdelegate.h"
#include "hardware/qloginconfigmodel.h"
#include "hardwaretestcase.h"
#include "modalresponder.h"
#include "tempdataroot.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>

#include <csignal>
#include <memory>

#include <sys/resource.h>

namespace {

using Pair = DefaultPair;

// Relative on purpose: the name resolves against the current directory at the moment of use, and
// init() makes that a fresh temporary folder, so no test sees another's file. When a test changes
// the directory, this same name points somewhere else.
const QString ConfigFile = QStringLiteral("TarvexConfig.ini");

// Seeds the file a dialog will load, so call it before constructing the dialog. The unrelated
// Language setting goes in first, letting tests check that saving the list leaves other settings
// alone.
void writeList(const QList<Pair> &pairs)
{
    // The temporary QSettings dies at the end of this statement and writes its value out then,
    // before the pairs are added.
    QSettings(ConfigFile, QSettings::IniFormat)
        .setValue(QStringLiteral("Language/Language"), QStringLiteral("de_DE"));
    writeDefaultPairs(pairs);
}

// The list as the file holds it, passwords opened; `protectedAll` tells whether every non-empty
// password was stored protected.
QList<QPair<QString, QString>> readList(bool *protectedAll = nullptr)
{
    // Opened anew on each call, so the result reflects what was saved and not what a dialog still
    // holds in its model.
    QSettings settings(ConfigFile, QSettings::IniFormat);
    QList<QPair<QString, QString>> pairs;
    // Starts true, so an empty list also counts as fully protected; one plain, non-empty password
    // turns it false for good.
    bool allProtected = true;
    // The count comes from the array's stored size entry. Entries left behind beyond that size are
    // not seen here, which is why some tests also search the raw bytes.
    const int size = settings.beginReadArray(QStringLiteral("DefaultUserInfo"));
    for (int i = 0; i < size; ++i) {
        settings.setArrayIndex(i);
        // The stored text is fetched before it is opened, since only the raw form shows whether it
        // was protected. An added row with no password has an empty raw value and passes.
        const QString raw = settings.value(QStringLiteral("Password")).toString();
        allProtected = allProtected && (raw.isEmpty() || CPasswordSettings::isProtected(raw));
        pairs.append({ settings.value(QStringLiteral("Username")).toString(),
            CPasswordSettings::read(settings, QStringLiteral("Password")) });
    }
    settings.endArray();
    if (protectedAll)
        *protectedAll = allProtected;
    return pairs;
}

// Gives an empty array when the file is missing or cannot be opened, for instance when a folder
// has its name. Before-and-after comparisons therefore still work in those cases: both sides are
// empty.
QByteArray fileBytes()
{
    QFile file(ConfigFile);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Keeps this process from growing any file past `bytes` while it lives; a write past it fails.
class FileSizeLimit
{
public:
    // Lowers only the soft limit and keeps the hard one, so the destructor may raise it again
    // without special rights. The limit covers the whole process, log files included, so keep the
    // object's lifetime short.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_previous);
        // The default action of SIGXFSZ ends the process. With the signal ignored, the oversized
        // write returns an error that the code under test can handle. This must come before the
        // limit is lowered.
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_previous;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Undoes the steps in reverse: the limit is lifted first, so no write can raise the signal
    // once its old handler is back.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_signal);
    }
    // A copy would restore the old limit when it died, while the other object was still meant to
    // enforce the lower one.
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit m_previous {};
    void (*m_signal)(int) = nullptr;
};

// The delegate's editor for one cell of a one-row list.
class EditorProbe
{
public:
    // Builds the editor straight from the delegate, with no view or event loop. The zeroed record
    // gives row 0 something to edit, as an index into an empty model would be invalid.
    explicit EditorProbe(int column)
        : m_model({ QStringLiteral("User Name"), QStringLiteral("Password") })
    {
        m_model.insertRecord(0, Login_Config_Info {});
        // The column is passed explicitly because m_column still holds 0 here; cell() without an
        // argument would pick the user column even for a password probe.
        m_editor.reset(m_delegate.createEditor(&m_parent, QStyleOptionViewItem(), cell(column)));
        m_column = column;
    }
    // Null when the delegate made some other kind of widget, so callers can check the editor's
    // type with it.
    QLineEdit *editor() const { return qobject_cast<QLineEdit *>(m_editor.get()); }
    // A negative column, the default, means the column the editor was made for.
    QModelIndex cell(int column = -1) const
    {
        return m_model.index(0, column < 0 ? m_column : column);
    }
    // Calls the delegate's write-back directly, standing in for the commit a view would trigger on
    // Return or loss of focus.
    void commit() { m_delegate.setModelData(m_editor.get(), &m_model, cell()); }

private:
    QLoginConfigModel m_model;
    QLoginConfigDelegate m_delegate;
    QWidget m_parent;
    // Declared after m_parent and so destroyed before it. An editor that is a child of m_parent
    // detaches itself on deletion; in the opposite order the parent would delete it first and this
    // pointer would delete it again.
    std::unique_ptr<QWidget> m_editor;
    int m_column = 0;
};

// Relies on the dialog having a table named tbDefault. The result is null if that table's model is
// of another class.
QLoginConfigModel *modelOf(CDevLoginCfg &dialog)
{
    return qobject_cast<QLoginConfigModel *>(
        dialog.findChild<QTableView *>(QStringLiteral("tbDefault"))->model());
}

// Reads the model, not the file, so it shows edits that have not been saved yet.
QStringList users(CDevLoginCfg &dialog)
{
    QStringList names;
    for (const Login_Config_Info &record : modelOf(dialog)->records())
        names << QString::fromUtf8(record.user);
    return names;
}

// click() runs the connected slots before it returns, so results can be checked on the next line.
// If a click is expected to raise a message, prepare the responder first: a blocking message box
// would keep this call from returning.
void press(CDevLoginCfg &dialog, const char *button)
{
    buttonNamed(&dialog, QString::fromLatin1(button))->click();
}

} // namespace

// Each dialog test seeds the file, constructs the dialog, which loads the list, then presses
// buttons and reads the file back. Qt Test runs every test on one object, so init() and cleanup()
// rebuild the shared members around each of them.
class TestDevLoginCfg : public QObject
{
    Q_OBJECT
private slots:
    // The order matters: the old directory is noted before it is changed, and the log goes inside
    // the work folder, which must exist by then.
    void init()
    {
        m_root = std::make_unique<TestSupport::TempDataRoot>();
        m_work = std::make_unique<QTemporaryDir>();
        m_previousDir = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_work->path()));
        m_log = std::make_unique<LogCapture>(m_work->filePath(QStringLiteral("Tarvex.log")));
        m_responder = std::make_unique<TestSupport::ModalResponder>();
    }
    // Results are collected first, then everything is torn down, and only then checked. A failing
    // QCOMPARE returns at once, so an earlier check would leave the process in a temporary folder
    // and spoil the following tests.
    void cleanup()
    {
        const int unexpected = m_responder->unexpected();
        m_responder.reset();
        const QString logged = m_log->allText();
        m_log.reset();
        // Leave the work folder before it is deleted.
        QDir::setCurrent(m_previousDir);
        m_work.reset();
        m_root.reset();
        QCOMPARE(unexpected, 0);
        // A password used in a new test is covered by this check only once it is added here.
        for (const char *secret : { "pw-one", "legacy-two", "pw-three", "typed9" })
            QVERIFY2(!logged.contains(QLatin1String(secret)), "a log line holds a password");
    }

    // Three stored pairs (one plain, from an older file) come in order; two added rows and an
    // edit through the view are stored, every password protected, the other settings kept.
    void listRoundTripsProtected()
    {
        // The pair flagged true is the one stored plain.
        writeList(
            { { "admin", "pw-one" }, { "root", "legacy-two", true }, { "guest", "pw-three" } });
        CDevLoginCfg dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Default User Names and Passwords"));
        QCOMPARE(users(dialog), (QStringList { "admin", "root", "guest" }));
        QCOMPARE(QString::fromUtf8(modelOf(dialog)->records().at(1).password),
            QStringLiteral("legacy-two"));

        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto *view = dialog.findChild<QTableView *>(QStringLiteral("tbDefault"));
        // A plain QModelIndex does not follow row changes. It is used only until the edit has
        // arrived, before "Add" alters the list.
        const QModelIndex password = modelOf(dialog)->index(2, QLoginConfigModel::PasswordColumn);
        view->setCurrentIndex(password); // every edit trigger is set: the editor opens
        auto *editor = view->viewport()->findChild<QLineEdit *>();
        QVERIFY(editor);
        QCOMPARE(editor->echoMode(), QLineEdit::Password);
        QCOMPARE(editor->text(), QStringLiteral("pw-three"));
        // Without the selection the typed text would be added to the old password instead of
        // replacing it.
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("typed9"));
        QTest::keyClick(editor, Qt::Key_Return); // commits once the event loop runs
        // Waits with the event loop running until the typed value is in the model; pressing "OK"
        // sooner could save the old password.
        QTRY_COMPARE(password.data(Qt::EditRole).toString(), QStringLiteral("typed9"));

        press(dialog, "Add");
        press(dialog, "Add");
        press(dialog, "OK");
        QVERIFY(!dialog.isVisible());

        bool protectedAll = false;
        // Three loaded rows plus two blank ones, appended in order. The blank rows are saved too,
        // and their empty passwords do not upset the protection check.
        const QList<QPair<QString, QString>> expected = { { "admin", "pw-one" },
            { "root", "legacy-two" }, { "guest", "typed9" }, { "", "" }, { "", "" } };
        QCOMPARE(readList(&protectedAll), expected);
        QVERIFY(protectedAll);
        // Searching the whole file also finds a password left under a stale key, which readList()
        // would miss. The replaced "pw-three" must be gone as well.
        const QByteArray raw = fileBytes();
        for (const char *secret : { "pw-one", "legacy-two", "pw-three", "typed9" })
            QVERIFY2(!raw.contains(secret), secret);
        QCOMPARE(
            QSettings(ConfigFile, QSettings::IniFormat).value(QStringLiteral("Language/Language")),
            QVariant(QStringLiteral("de_DE")));
    }

    void removeTakesTheCurrentRowAndLeavesNoTrace()
    {
        writeList(
            { { "admin", "pw-one" }, { "root", "legacy-two", true }, { "guest", "pw-three" } });
        CDevLoginCfg dialog;
        auto *view = dialog.findChild<QTableView *>(QStringLiteral("tbDefault"));
        press(dialog, "Remove"); // no current cell: nothing
        QCOMPARE(users(dialog).size(), 3);
        // Row 1 is "root". Once it is gone "guest" moves from row 2 to row 1, so the saved array
        // shrinks from three entries to two.
        view->setCurrentIndex(modelOf(dialog)->index(1, QLoginConfigModel::UserColumn));
        press(dialog, "Remove");
        QCOMPARE(users(dialog), (QStringList { "admin", "guest" }));
        press(dialog, "OK");

        const QList<QPair<QString, QString>> expected
            = { { "admin", "pw-one" }, { "guest", "pw-three" } };
        QCOMPARE(readList(), expected);
        const QByteArray raw = fileBytes();
        QVERIFY(!raw.contains("root"));
        QVERIFY(!raw.contains("legacy-two"));
        // QSettings numbers array entries from 1, so the third row was stored under keys starting
        // with 3\. Rewriting two entries and the size alone would leave those keys behind,
        // unnoticed by readList().
        QVERIFY(!raw.contains("3\\Username"));
        QVERIFY(!raw.contains("3\\Password"));
    }

    // Makes one change of each kind, an added row, an edited name and a removed row, and then
    // expects identical bytes. That also rules out the plain password being quietly protected on
    // load.
    void cancelLeavesTheFileAsItWas()
    {
        writeList({ { "admin", "pw-one" }, { "root", "legacy-two", true } });
        const QByteArray before = fileBytes();
        CDevLoginCfg dialog;
        press(dialog, "Add");
        modelOf(dialog)->setData(modelOf(dialog)->index(0, 0), QStringLiteral("changed"));
        dialog.findChild<QTableView *>(QStringLiteral("tbDefault"))
            ->setCurrentIndex(modelOf(dialog)->index(1, 0));
        press(dialog, "Remove");
        press(dialog, "Cancel");
        QVERIFY(!dialog.isVisible());
        QCOMPARE(fileBytes(), before);
    }

    // "OK" writes the whole list or nothing; the dialog keeps the edits for another try.
    void nothingIsWrittenWhenPasswordsCannotBeProtected()
    {
        writeList({ { "admin", "pw-one", true }, { "root", "legacy-two", true } });
        // A key file that is not a key: protected values can be neither made nor read.
        QFile key(CPasswordSettings::keyFilePath());
        // Spoiled before the dialog is constructed, so loading as well as saving meets the bad
        // key. Closing the file makes sure the bytes are on disk by then.
        QVERIFY(key.open(QIODevice::WriteOnly));
        key.write("short");
        key.close();
        const QByteArray before = fileBytes();

        CDevLoginCfg dialog;
        dialog.show();
        press(dialog, "Add");
        // The answer is prepared before the click that raises the message.
        m_responder->pressButton(QStringLiteral("OK"));
        press(dialog, "OK");
        QVERIFY(m_responder->waitUntilAnswered());
        // Exactly one message: opening the dialog with a bad key reports nothing, only the refused
        // save does.
        QCOMPARE(m_responder->seen().size(), 1);
        QCOMPARE(m_responder->seen().first().caption, QStringLiteral("Quillmar"));
        QCOMPARE(m_responder->seen().first().text,
            QStringLiteral("The list was not saved: its passwords cannot be protected, because the "
                           "key file %1 cannot be made or read.")
                .arg(CPasswordSettings::keyFilePath()));
        QVERIFY(dialog.isVisible());
        // The last, empty name is the row added above; the refused save has not dropped it.
        QCOMPARE(users(dialog), (QStringList { "admin", "root", "" }));
        QCOMPARE(fileBytes(), before);
    }

    void nothingIsWrittenWhenTheFileCannotBeWritten_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("the settings file is a folder") << "folder";
        QTest::newRow("the working folder is gone") << "gone";
        QTest::newRow("the disk takes no more") << "full";
    }
    void nothingIsWrittenWhenTheFileCannotBeWritten()
    {
        QFETCH(QString, how);
        const QList<QPair<QString, QString>> stored = { { "admin", "pw-one" } };
        if (how == QLatin1String("folder")) {
            QVERIFY(QDir().mkdir(ConfigFile));
        } else if (how == QLatin1String("gone")) {
            // The folder is entered and then removed from outside, through the work folder's own
            // path. The process keeps a current directory that no longer exists, so no file can be
            // created under ConfigFile.
            QVERIFY(QDir().mkdir(QStringLiteral("gone")));
            QVERIFY(QDir::setCurrent(QStringLiteral("gone")));
            QVERIFY(QDir(m_work->path()).rmdir(QStringLiteral("gone")));
        } else {
            writeList({ { "admin", "pw-one" } });
        }
        const QByteArray before = fileBytes();
        CDevLoginCfg dialog;
        dialog.show();
        press(dialog, "Add");
        // Row 0 exists in every case: it is the stored "admin" when the disk is full and the newly
        // added row otherwise.
        modelOf(dialog)->setData(modelOf(dialog)->index(0, 1), QStringLiteral("typed9"));
        m_responder->pressButton(QStringLiteral("OK"));
        {
            // Files may not grow past a few bytes while "OK" writes (the limit binds root too).
            std::unique_ptr<FileSizeLimit> limit;
            if (how == QLatin1String("full"))
                limit = std::make_unique<FileSizeLimit>(16);
            press(dialog, "OK");
            QVERIFY(m_responder->waitUntilAnswered());
        }
        QCOMPARE(m_responder->seen().size(), 1);
        QVERIFY(m_responder->seen().first().text.startsWith(
            QStringLiteral("The list was not saved: ")));
        QVERIFY(dialog.isVisible());
        // Only the full-disk case starts with a stored pair, giving 1 + 1 = 2 rows; the others
        // load nothing and hold just the added one.
        QCOMPARE(modelOf(dialog)->rowCount(), how == QLatin1String("full") ? 2 : 1);
        QCOMPARE(fileBytes(), before);
        // Neither this case nor the folder case has a settings file to read back. This one also
        // returns to a directory that exists.
        if (how == QLatin1String("gone")) {
            QVERIFY(QDir::setCurrent(m_work->path()));
            return;
        }
        if (how == QLatin1String("folder"))
            return;
        // Nothing of the refused list waits in the process to go out with the next write of
        // another setting.
        {
            // QSettings objects for the same file share unsaved changes within a process, so this
            // write would carry along anything the failed save had left pending. The block ends
            // the object, and so writes the file, before the list is read.
            QSettings settings(ConfigFile, QSettings::IniFormat);
            settings.setValue(QStringLiteral("Language/Language"), QStringLiteral("en_US"));
        }
        // The old "pw-one" shows that "typed9", refused above, never reached the file.
        QCOMPARE(readList(), stored);
    }

    // A hand-edited value longer than the record's field is cut at a character boundary.
    void overlongStoredValuesAreCut()
    {
        // Each of the 50 accented letters takes two bytes in UTF-8. 39 of them make 78 bytes; a
        // 40th would make 80 and leave no room for the terminator in an 80-byte field. The
        // password's single-byte letters fill 79 bytes plus the terminator.
        writeList({ { QString(50, QChar(0x00E9)), QString(90, QLatin1Char('p')), true } });
        CDevLoginCfg dialog;
        const Login_Config_Info record = modelOf(dialog)->records().at(0);
        QCOMPARE(QString::fromUtf8(record.user), QString(39, QChar(0x00E9)));
        QCOMPARE(QString::fromUtf8(record.password), QString(79, QLatin1Char('p')));
    }

    void modelNeverShowsThePassword()
    {
        QLoginConfigModel model({ QStringLiteral("User Name"), QStringLiteral("Password") });
        // Zeroed first, so unused fields are empty strings. qstrcpy does not check the target's
        // size, so the names used here must stay shorter than the fields.
        Login_Config_Info record {};
        qstrcpy(record.user, "admin");
        qstrcpy(record.password, "pw-one");
        QVERIFY(model.insertRecord(0, record));
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(model.columnCount(), 2);
        const QModelIndex password = model.index(0, QLoginConfigModel::PasswordColumn);
        // The display text has to be a non-empty mask, while the edit role returns the real
        // password because the editor is filled from it.
        QVERIFY(!password.data(Qt::DisplayRole).toString().contains(QStringLiteral("pw")));
        QVERIFY(!password.data(Qt::DisplayRole).toString().isEmpty());
        QCOMPARE(password.data(Qt::EditRole).toString(), QStringLiteral("pw-one"));
        QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("admin"));
        QCOMPARE(password.data(Qt::ToolTipRole), QVariant());
        // Compared as an exact set, so making the cells selectable, for example, would fail here.
        QCOMPARE(model.flags(password), Qt::ItemIsEnabled | Qt::ItemIsEditable);
        QCOMPARE(model.flags(QModelIndex()), Qt::NoItemFlags);
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Password"));
        QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), QString());
    }

    // Rows go in and out only at a place that exists, each announced by itself; the list stays a
    // flat table whose rows are numbered down the side.
    void modelRowsByPlace_data()
    {
        QTest::addColumn<bool>("insert");
        QTest::addColumn<int>("row");
        // The names expected afterwards. The test body takes a length of two to mean that the call
        // was refused.
        QTest::addColumn<QStringList>("after");
        const QStringList two { "first", "second" };
        QTest::newRow("insert before the first")
            << true << 0 << QStringList { "new", "first", "second" };
        QTest::newRow("insert between") << true << 1 << QStringList { "first", "new", "second" };
        QTest::newRow("insert at the end") << true << 2 << QStringList { "first", "second", "new" };
        QTest::newRow("insert past the end") << true << 3 << two;
        QTest::newRow("insert before the start") << true << -1 << two;
        QTest::newRow("remove the first") << false << 0 << QStringList { "second" };
        QTest::newRow("remove the last") << false << 1 << QStringList { "first" };
        QTest::newRow("remove past the end") << false << 2 << two;
        QTest::newRow("remove before the start") << false << -1 << two;
    }
    void modelRowsByPlace()
    {
        QFETCH(bool, insert);
        QFETCH(int, row);
        QFETCH(QStringList, after);
        QLoginConfigModel model({ QStringLiteral("User Name"), QStringLiteral("Password") });
        for (const char *name : { "first", "second" }) {
            // Inserting at rowCount() appends, so the names keep their order.
            Login_Config_Info record {};
            qstrcpy(record.user, name);
            QVERIFY(model.insertRecord(model.rowCount(), record));
        }
        // Attached after the two starting rows are in, so those insertions are not counted.
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        Login_Config_Info record {};
        qstrcpy(record.user, "new");
        // From two rows, a successful insert leaves three and a successful removal one; only a
        // refusal leaves two. New data rows must keep to this single step from the same start.
        const bool taken = after.size() != 2;
        QCOMPARE(insert ? model.insertRecord(row, record) : model.removeRecord(row), taken);
        QSignalSpy &announced = insert ? inserted : removed;
        QCOMPARE(announced.count(), taken ? 1 : 0);
        if (taken) {
            // Arguments 1 and 2 of both signals are the first and last row affected, equal when a
            // single row changes. Removing the last row, for instance, reports 1 and 1.
            QCOMPARE(announced.at(0).at(1).toInt(), row);
            QCOMPARE(announced.at(0).at(2).toInt(), row);
        }
        // The totals match only if the opposite signal stayed silent.
        QCOMPARE(inserted.count() + removed.count(), announced.count());
        QStringList users;
        for (const Login_Config_Info &kept : model.records())
            users << QString::fromUtf8(kept.user);
        QCOMPARE(users, after);
        for (int r = 0; r < after.size(); ++r)
            QCOMPARE(model.index(r, 0).data().toString(), after.at(r));
        // A valid cell used as parent must report no children, or views could take the table for a
        // tree.
        QCOMPARE(model.rowCount(model.index(0, 0)), 0);
        QCOMPARE(model.columnCount(model.index(0, 0)), 0);
        QCOMPARE(model.headerData(0, Qt::Vertical), QVariant(1));
    }

    // The editor takes ASCII letters and digits, up to the 63 bytes a device record holds.
    void editorTakesLettersAndDigits_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("letters and digits") << "Admin01" << true;
        QTest::newRow("blank") << "ad min" << false;
        QTest::newRow("hash") << "ad#min" << false;
        QTest::newRow("accented letter") << QString::fromUtf8("adm\xC3\xA9n") << false;
    }
    void editorTakesLettersAndDigits()
    {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        EditorProbe probe(QLoginConfigModel::UserColumn);
        QLineEdit *editor = probe.editor();
        QVERIFY(editor);
        // validate() takes both arguments by reference and may alter them, hence the copies. An
        // Intermediate result counts as not accepted here, just like Invalid.
        QString input = text;
        int position = 0;
        QCOMPARE(
            editor->validator()->validate(input, position) == QValidator::Acceptable, accepted);
    }

    void editorStopsAtSixtyThreeCharacters()
    {
        EditorProbe probe(QLoginConfigModel::PasswordColumn);
        QLineEdit *editor = probe.editor();
        QCOMPARE(editor->echoMode(), QLineEdit::Password);
        // insert() applies the editor's limits as typing does. Of 70 letters the first 63 stay, so
        // overlong input is cut and not refused as a whole.
        editor->insert(QString(70, QLatin1Char('a')));
        QCOMPARE(editor->text(), QString(63, QLatin1Char('a')));
        // Checks that the model stores all 63 characters, with no shorter limit on the way from
        // the editor.
        probe.commit();
        QCOMPARE(probe.cell().data(Qt::EditRole).toString(), QString(63, QLatin1Char('a')));
    }

    void screenshot()
    {
        writeList({ { "admin", "pw-one" }, { "root", "legacy-two" }, { "service", "pw-three" } });
        // Created before the dialog and, as locals are destroyed in reverse order, still alive
        // when the dialog goes.
        const ConsoleStyle style;
        QVERIFY(style.isValid());
        CDevLoginCfg dialog;
        dialog.show();
        // The window must be on screen before it is captured, or the picture could be taken before
        // it is laid out and painted.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(saveScreenshot(&dialog, QStringLiteral("default-credentials.png")));
    }

private:
    // Made anew by init() and released by cleanup() in an order that matters: the log is closed
    // before the work folder holding it is removed.
    std::unique_ptr<TestSupport::TempDataRoot> m_root;
    std::unique_ptr<QTemporaryDir> m_work;
    QString m_previousDir;
    std::unique_ptr<LogCapture> m_log;
    std::unique_ptr<TestSupport::ModalResponder> m_responder;
};

ORVANE_TEST_MAIN(TestDevLoginCfg)
#include "tst_cdevlogincfg.moc"
