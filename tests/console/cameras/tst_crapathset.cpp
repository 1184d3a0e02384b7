// The camera's paths page: the retention shown and saved in range, the paths as they enter, and
// the folder delete on a real tree, which must leave everything outside <path>/<key> alone.

#include "cameras/crapathset.h"

#include "dttextfield.h"
#include "storagetestcase.h"
#include "testmain.h"
#include "testrecords.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

namespace {

// One text serves for every reason: deleteRefused expects it for an empty field, a relative field
// and a missing folder alike.
const QString RecordFailure
    = QStringLiteral("It is recording or file does not exist, part delete failed");
const QString ArchiveFailure
    = QStringLiteral("It is Archiving or file does not exist, part delete failed");
const QString Confirmation
    = QStringLiteral("This operation is not reversible, confirm the deletion?");
// The limit counts bytes and not characters, so a path with umlauts reaches it sooner.
const QString TooLong = QStringLiteral(
    "The path is too long: it may hold at most 255 bytes. The earlier path is kept.");

bool writeFile(const QString &path)
{
    // The parent folders are made before the file is opened, since opening does not create them.
    // The && chain stops at the first step that fails.
    QFile file(path);
    return QDir().mkpath(QFileInfo(path).path()) && file.open(QIODevice::WriteOnly)
        && file.write("x") == 1;
}

// A camera folder with nested files and folders, hidden ones among them.
bool fillCameraFolder(const QString &folder)
{
    // The dot names sit at the top, in a hidden folder and inside a visible one. A delete that
    // lists only visible entries would miss them, and their folders could then not be removed.
    return writeFile(folder + QStringLiteral("/a.dat"))
        && writeFile(folder + QStringLiteral("/.index"))
        && writeFile(folder + QStringLiteral("/day/b.dat"))
        && writeFile(folder + QStringLiteral("/.cache/.part"))
        && writeFile(folder + QStringLiteral("/day/.hidden/c.dat"));
}

// QFileInfo::exists follows links and is false for one whose target is gone. The second test still
// finds such a link, so a leftover link counts as existing.
bool exists(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// A path of `bytes` UTF-8 bytes under `base` that can exist on disk (no element over 255 bytes).
QString longPath(const QString &base, int bytes)
{
    // Elements of 101 characters are added until the path is long enough, then it is cut to size.
    // From a base of 20 it grows to 121, 222 and 323, and is cut to 256.
    QString path = base;
    while (path.size() < bytes)
        path += QLatin1Char('/') + QString(100, QLatin1Char('p'));
    path.truncate(bytes);
    // A cut right after a separator would leave a trailing slash, which path handling may drop and
    // so shorten the path. Base 20 with 21 bytes is such a case; the q keeps the length.
    if (path.endsWith(QLatin1Char('/')))
        path[path.size() - 1] = QLatin1Char('q');
    return path;
}

} // namespace

class TestCRAPathSet : public StorageTestCase
{
    Q_OBJECT
private slots:
    // Redeclared as slots of this class so that Qt Test finds them and the base class prepares and
    // clears the storage around each data row.
    void init() { StorageTestCase::init(); }
    void cleanup() { StorageTestCase::cleanup(); }

    void retentionShownInLargestUnit_data();
    void retentionShownInLargestUnit();
    void getInfoKeepsUntouchedBytes();
    void retentionEndsInRange_data();
    void retentionEndsInRange();
    void deleteRemovesOnlyTheCameraFolder_data();
    void deleteRemovesOnlyTheCameraFolder();
    void deleteRefused_data();
    void deleteRefused();
    void unremovableFileKeepsItsFolders();
    void cameraFolderNeedsAbsoluteFieldAndPlainKey_data();
    void cameraFolderNeedsAbsoluteFieldAndPlainKey();
    void chosenFolderGoesIntoTheField();
    void overLongPathKeepsTheEarlier_data();
    void overLongPathKeepsTheEarlier();
};

void TestCRAPathSet::retentionShownInLargestUnit_data()
{
    QTest::addColumn<int>("minutes");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("unit");
    // 7200 is 5 x 1440, so whole days fit. 2160 is a day and a half and falls back to 36 hours,
    // and 90 is not a whole number of hours and stays in minutes.
    QTest::newRow("days") << 7200 << "5"
                          << "Day";
    QTest::newRow("hours") << 2160 << "36"
                           << "Hour";
    QTest::newRow("minutes") << 90 << "90"
                             << "Minute";
}

void TestCRAPathSet::retentionShownInLargestUnit()
{
    QFETCH(int, minutes);
    QFETCH(QString, number);
    QFETCH(QString, unit);
    DT_STORAGE_INFO stored = storageOf(1);
    // Only the retention is changed, so the paths compared below are the ones the storage already
    // had.
    stored.retentionMinutes = minutes;
    storeStorage(stored);

    CRAPathSet page;
    page.showInfo(QStringLiteral("Cam 1"));
    QCOMPARE(page.retentionEdit()->text(), number);
    QCOMPARE(page.unitBox()->currentText(), unit);
    QCOMPARE(page.recordPathEdit()->text(), DtText::get(stored.recordPath));
    QCOMPARE(page.archivePathEdit()->text(), DtText::get(stored.archivePath));

    // Saved unchanged, the record comes back byte for byte.
    DT_STORAGE_INFO saved {};
    page.getInfo(&saved);
    QCOMPARE(bytesOf(&saved, 1), bytesOf(&stored, 1));
}

// A patterned record (no byte zero, text fields without terminators beyond their text) comes back
// byte for byte; a changed path changes only its field.
void TestCRAPathSet::getInfoKeepsUntouchedBytes()
{
    // The pattern makes any byte the page fails to carry through visible. The fields set below are
    // those the page has to read as real values.
    DT_STORAGE_INFO patterned = TestRecords::patterned<DT_STORAGE_INFO>(7);
    // Without the key of camera 1 the page would not find this record under "Cam 1".
    TestRecords::putKey(patterned.channelGuid, cameraKey(1).toLatin1());
    TestRecords::putKey(patterned.recordPath, QByteArrayLiteral("/srv/record"));
    TestRecords::putKey(patterned.archivePath, QByteArrayLiteral("/srv/archive"));
    patterned.retentionMinutes = 2160;
    storeStorage(patterned);
    const DT_STORAGE_INFO stored = storageOf(1);
    // Storing must keep the bytes first, so that a difference further down can only come from the
    // page.
    QCOMPARE(TestRecords::bytesOf(stored), TestRecords::bytesOf(patterned));

    CRAPathSet page;
    page.showInfo(QStringLiteral("Cam 1"));
    DT_STORAGE_INFO saved {};
    page.getInfo(&saved);
    QCOMPARE(TestRecords::bytesOf(saved), TestRecords::bytesOf(stored));

    page.archivePathEdit()->setText(QStringLiteral("/srv/elsewhere"));
    page.getInfo(&saved);
    DT_STORAGE_INFO expected = stored;
    // The expected field is written with DtText::set, so the bytes after the new, longer text have
    // to match too, not just the text.
    DtText::set(expected.archivePath, QStringLiteral("/srv/elsewhere"));
    QCOMPARE(TestRecords::bytesOf(saved), TestRecords::bytesOf(expected));
}

void TestCRAPathSet::retentionEndsInRange_data()
{
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("then"); // "leave", or the unit chosen next
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("minutes");
    // Changing the unit keeps the number and so changes the time: 5 days, or 7200 minutes, become
    // 5 hours, or 300.
    QTest::newRow("Day to Hour keeps the number") << "Day"
                                                  << "5"
                                                  << "Hour"
                                                  << "5" << 300;
    // 400 is allowed in minutes but not in days, so the change of unit cuts it to 365, and 365 x
    // 1440 = 525600.
    QTest::newRow("Minute to Day above the maximum") << "Minute"
                                                     << "400"
                                                     << "Day"
                                                     << "365" << 525600;
    QTest::newRow("Hour to Minute within range") << "Hour"
                                                 << "8760"
                                                 << "Minute"
                                                 << "8760" << 8760;
    // Both 0 and an empty field become 1 of the chosen unit when the field is left: one day is
    // 1440 minutes, one hour is 60.
    QTest::newRow("0 left") << "Day"
                            << "0"
                            << "leave"
                            << "1" << 1440;
    QTest::newRow("empty left") << "Hour"
                                << ""
                                << "leave"
                                << "1" << 60;
    QTest::newRow("above the days left") << "Day"
                                         << "400"
                                         << "leave"
                                         << "365" << 525600;
    // The limit in minutes is 52560, which is 36.5 days, so a retention of 365 days can be entered
    // in days but not in minutes.
    QTest::newRow("above the minutes left") << "Minute"
                                            << "99999"
                                            << "leave"
                                            << "52560" << 52560;
}

void TestCRAPathSet::retentionEndsInRange()
{
    QFETCH(QString, unit);
    QFETCH(QString, typed);
    QFETCH(QString, then);
    QFETCH(QString, shown);
    QFETCH(int, minutes);

    // The page shares a window with a second field, which gives the focus somewhere to go. Both
    // are children of the window and are deleted with it.
    QWidget window;
    auto *page = new CRAPathSet(&window);
    auto *other = new QLineEdit(&window);
    page->showInfo(QStringLiteral("Cam 1"));
    window.show();
    // Widgets get the keyboard focus only in the active window, so the focus checks below depend
    // on this wait.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    page->unitBox()->setCurrentText(unit);
    page->retentionEdit()->setFocus();
    QTRY_VERIFY(page->retentionEdit()->hasFocus());
    // The old number is deleted and the new one typed key by key, so the field's own input rules
    // apply, which setText could bypass. The row with an empty text just leaves the field cleared.
    page->retentionEdit()->selectAll();
    QTest::keyClick(page->retentionEdit(), Qt::Key_Delete);
    QTest::keyClicks(page->retentionEdit(), typed);
    // There are two ways to finish an entry. Moving the focus ends the editing, while changing the
    // unit from code leaves the focus in the number field, so the range must be applied on that
    // way too.
    if (then == QLatin1String("leave")) {
        other->setFocus();
        QTRY_VERIFY(other->hasFocus());
    } else {
        page->unitBox()->setCurrentText(then);
    }

    QCOMPARE(page->retentionEdit()->text(), shown);
    DT_STORAGE_INFO saved {};
    page->getInfo(&saved);
    // The saved minutes are checked as well as the text, so a number corrected only on screen
    // would fail.
    QCOMPARE(saved.retentionMinutes, minutes);
}

void TestCRAPathSet::deleteRemovesOnlyTheCameraFolder_data()
{
    QTest::addColumn<bool>("archives");
    QTest::addColumn<QString>("layout");
    // Both buttons run against both layouts, because recordings and archives each have their own
    // path field.
    QTest::newRow("recordings, a link inside") << false << "link inside";
    QTest::newRow("archives, a link inside") << true << "link inside";
    QTest::newRow("recordings, the camera folder a link") << false << "folder a link";
    QTest::newRow("archives, the camera folder a link") << true << "folder a link";
}

void TestCRAPathSet::deleteRemovesOnlyTheCameraFolder()
{
    QFETCH(bool, archives);
    QFETCH(QString, layout);
    QTemporaryDir tree;
    // The field names the common store. The page adds the camera's key to it, so only
    // <store>/<key> may go.
    const QString field = tree.filePath(QStringLiteral("store"));
    const QString camera = field + QLatin1Char('/') + cameraKey(1);
    const QString outside = tree.filePath(QStringLiteral("outside"));
    // The outside folder holds the same file names as the camera folder, so a delete that follows
    // a link would remove files checked at the end.
    QVERIFY(fillCameraFolder(outside));
    // The neighbour shows that the store itself survives. Writing it also creates the store
    // folder, which must exist before the camera folder can be made a link in it.
    QVERIFY(writeFile(field + QStringLiteral("/other-camera/keep.dat")));
    if (layout == QLatin1String("link inside")) {
        QVERIFY(fillCameraFolder(camera));
        // One link leads to a folder and one to a file. The links have to go with the camera
        // folder, their targets must not.
        QVERIFY(QFile::link(outside, camera + QStringLiteral("/day/outside")));
        QVERIFY(QFile::link(outside + QStringLiteral("/a.dat"), camera + QStringLiteral("/a.lnk")));
    } else {
        QVERIFY(QFile::link(outside, camera));
    }

    CRAPathSet page;
    // showInfo puts the stored paths into the fields, so the test's own path is entered after it.
    // The delete uses the text in the field, although it was never saved.
    page.showInfo(QStringLiteral("Cam 1"));
    (archives ? page.archivePathEdit() : page.recordPathEdit())->setText(field);
    responder().pressButton(QStringLiteral("Yes"));
    QTest::mouseClick(
        archives ? page.deleteArchiveButton() : page.deleteRecordButton(), Qt::LeftButton);

    QVERIFY(responder().waitUntilAnswered());
    // One box means only the confirmation came: a delete that succeeds adds no failure message.
    QCOMPARE(responder().seen().size(), 1);
    QCOMPARE(responder().seen().first().text, Confirmation);
    QCOMPARE(responder().seen().first().caption,
        archives ? QStringLiteral("Delete Archives") : QStringLiteral("Delete Record"));
    // This also holds when the camera folder is itself a link: the link must be gone even though
    // its target stays.
    QVERIFY(!exists(camera));
    QVERIFY(QFileInfo::exists(field + QStringLiteral("/other-camera/keep.dat")));
    for (const char *file :
        { "/a.dat", "/.index", "/day/b.dat", "/.cache/.part", "/day/.hidden/c.dat" })
        QVERIFY2(QFileInfo::exists(outside + QLatin1String(file)), file);
}

void TestCRAPathSet::deleteRefused_data()
{
    QTest::addColumn<bool>("archives");
    QTest::addColumn<QString>("field"); // "<tree>" stands for the temporary tree
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("failure");
    // An empty failure text stands for one box only. After "No" the page stops without a further
    // message.
    QTest::newRow("No") << false << "<tree>/store"
                        << "No" << QString();
    QTest::newRow("archives, No") << true << "<tree>/store"
                                  << "No" << QString();
    QTest::newRow("empty field") << false << ""
                                 << "Yes" << RecordFailure;
    QTest::newRow("archives, empty field") << true << ""
                                           << "Yes" << ArchiveFailure;
    QTest::newRow("relative field") << false << "store"
                                    << "Yes" << RecordFailure;
    QTest::newRow("archives, relative field") << true << "store"
                                              << "Yes" << ArchiveFailure;
    // A folder that does not exist is reported as a failure and not passed over as nothing to
    // delete.
    QTest::newRow("missing folder") << false << "<tree>/none"
                                    << "Yes" << RecordFailure;
}

void TestCRAPathSet::deleteRefused()
{
    QFETCH(bool, archives);
    QFETCH(QString, field);
    QFETCH(QString, answer);
    QFETCH(QString, failure);
    QTemporaryDir tree;
    // The same camera folder under the tree and under the working folder, which a relative field
    // would name.
    const QString inTree = tree.filePath(QStringLiteral("store/") + cameraKey(1));
    // If the relative field "store" were resolved against the working folder, the delete would hit
    // exactly this folder. It has to exist so that such a mistake shows.
    const QString inWorkingFolder
        = QDir::current().filePath(QStringLiteral("store/") + cameraKey(1));
    QVERIFY(fillCameraFolder(inTree));
    QVERIFY(fillCameraFolder(inWorkingFolder));

    CRAPathSet page;
    page.showInfo(QStringLiteral("Cam 1"));
    // The temporary path is known only while the test runs, so the marker is replaced here. Fields
    // without it, such as "store", stay as they are.
    field.replace(QStringLiteral("<tree>"), tree.path());
    (archives ? page.archivePathEdit() : page.recordPathEdit())->setText(field);
    responder().pressButton(answer);
    // The second answer is for the failure message that follows the confirmation. Its button is
    // labelled "Ok", unlike the "OK" of the message for an over-long path.
    if (!failure.isEmpty())
        responder().pressButton(QStringLiteral("Ok"));
    QTest::mouseClick(
        archives ? page.deleteArchiveButton() : page.deleteRecordButton(), Qt::LeftButton);

    QVERIFY(responder().waitUntilAnswered());
    const QString caption
        = archives ? QStringLiteral("Delete Archives") : QStringLiteral("Delete Record");
    QCOMPARE(responder().seen().size(), failure.isEmpty() ? 1 : 2);
    QCOMPARE(responder().seen().first().caption, caption);
    if (!failure.isEmpty()) {
        QCOMPARE(responder().seen().last().text, failure);
        QCOMPARE(responder().seen().last().caption, caption);
    }
    // The nested hidden file must survive in both folders whatever the row, since none of them
    // allows a delete.
    for (const QString &folder : { inTree, inWorkingFolder })
        QVERIFY2(QFileInfo::exists(folder + QStringLiteral("/.cache/.part")), qPrintable(folder));
    // This folder is not part of the temporary tree, which removes itself, so it has to be removed
    // by hand.
    QDir(QDir::current().filePath(QStringLiteral("store"))).removeRecursively();
}

void TestCRAPathSet::unremovableFileKeepsItsFolders()
{
    // Permission bits do not hold root back, so the locked folder would be emptied and the test
    // would prove nothing.
    if (::geteuid() == 0)
        QSKIP("root removes files from read-only folders");
    QTemporaryDir tree;
    const QString camera = tree.filePath(QStringLiteral("camera"));
    QVERIFY(fillCameraFolder(camera));
    QVERIFY(writeFile(camera + QStringLiteral("/locked/busy.dat")));
    // Removing a file needs write permission on its folder. Without it busy.dat can be listed but
    // not removed, and so the folders above it cannot go either.
    QFile::setPermissions(camera + QStringLiteral("/locked"), QFile::ReadOwner | QFile::ExeOwner);

    const bool removed = CRAPathSet::deleteFolder(camera);
    // The permission comes back before the first check, because a failing check leaves the
    // function at once and the temporary tree could then not be removed.
    QFile::setPermissions(
        camera + QStringLiteral("/locked"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(!removed);
    QVERIFY(QFileInfo::exists(camera + QStringLiteral("/locked/busy.dat")));
    // One file that cannot be removed must not stop the rest: the result is false, yet the other
    // entries are gone.
    QVERIFY(!exists(camera + QStringLiteral("/a.dat")));
    QVERIFY(!exists(camera + QStringLiteral("/day")));
}

void TestCRAPathSet::cameraFolderNeedsAbsoluteFieldAndPlainKey_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("folder");
    QTest::newRow("absolute") << "/srv/rec"
                              << "{a-b}"
                              << "/srv/rec/{a-b}";
    // On Linux a backslash is an ordinary character in a file name, so this key is one plain name
    // and is kept as it stands.
    QTest::newRow("a backslash is part of a name") << "/srv/rec"
                                                   << "a\\b"
                                                   << "/srv/rec/a\\b";
    // An empty result means there is no folder to delete. All fields that do not start at the root
    // give it, "./rec" included.
    QTest::newRow("empty field") << ""
                                 << "{a-b}"
                                 << "";
    QTest::newRow("relative field") << "rec"
                                    << "{a-b}"
                                    << "";
    QTest::newRow("dot relative field") << "./rec"
                                        << "{a-b}"
                                        << "";
    // Joined without a check, an empty key or "." would name /srv/rec itself, and with it the
    // folders of all cameras.
    QTest::newRow("empty key") << "/srv/rec"
                               << ""
                               << "";
    QTest::newRow("key .") << "/srv/rec"
                           << "."
                           << "";
    // ".." would name /srv, the folder above the store.
    QTest::newRow("key ..") << "/srv/rec"
                            << ".."
                            << "";
    // Would lead to /srv/etc, beside the store. Any separator is refused, even at the end of an
    // otherwise plain key, as in the next row.
    QTest::newRow("key with a separator") << "/srv/rec"
                                          << "../etc"
                                          << "";
    QTest::newRow("key ending in a separator") << "/srv/rec"
                                               << "a/"
                                               << "";
}

void TestCRAPathSet::cameraFolderNeedsAbsoluteFieldAndPlainKey()
{
    QFETCH(QString, field);
    QFETCH(QString, key);
    QFETCH(QString, folder);
    QCOMPARE(CRAPathSet::cameraFolder(field, key), folder);
}

void TestCRAPathSet::chosenFolderGoesIntoTheField()
{
    QTemporaryDir tree;
    // A backslash is a character of a Linux folder name and stays.
    const QString chosen = tree.filePath(QStringLiteral("new\\archive"));
    QVERIFY(QDir().mkpath(chosen));
    CRAPathSet page;
    page.showInfo(QStringLiteral("Cam 1"));
    QString title;
    // Runs once the folder dialog is open, so it is set up before the click. It captures title and
    // chosen by reference, and both live until the answer has been waited for.
    responder().handleWith([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY(dialog);
        title = dialog->windowTitle();
        // No entry is picked, so accepting takes the folder the dialog is showing.
        dialog->setDirectory(chosen);
        // QFileDialog declares accept as protected while QDialog has it public. The cast only gets
        // past the access check; the call is virtual and still runs the file dialog's version.
        static_cast<QDialog *>(dialog)->accept();
    });
    QTest::mouseClick(page.archiveFolderButton(), Qt::LeftButton);
    QVERIFY(responder().waitUntilAnswered());
    QCOMPARE(title, QStringLiteral("Select Folder"));
    QCOMPARE(page.archivePathEdit()->text(), chosen);

    DT_STORAGE_INFO saved {};
    page.getInfo(&saved);
    QCOMPARE(DtText::get(saved.archivePath), chosen);
    // Choosing an archive folder must leave the record path alone, since the two folder buttons
    // sit on the same page.
    QCOMPARE(DtText::get(saved.recordPath), DtText::get(storageOf(1).recordPath));
}

void TestCRAPathSet::overLongPathKeepsTheEarlier_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("bytes");
    // 256 and 255 sit on either side of the limit, so a check that is off by one fails one of the
    // two rows.
    QTest::newRow("typed, 256 bytes") << "typed" << 256;
    QTest::newRow("typed, 255 bytes fits") << "typed" << 255;
    QTest::newRow("chosen, 300 bytes") << "chosen" << 300;
}

void TestCRAPathSet::overLongPathKeepsTheEarlier()
{
    QFETCH(QString, how);
    QFETCH(int, bytes);
    QTemporaryDir tree;
    const QString path = longPath(tree.path(), bytes);
    // longPath counts characters. This makes sure they equal the bytes, which holds as long as the
    // temporary folder's name is plain ASCII.
    QCOMPARE(path.toUtf8().size(), bytes);
    // Read before the page opens: this is the text the field has to return to when a path is
    // refused.
    const QString stored = DtText::get(storageOf(1).recordPath);
    const bool fits = bytes <= 255;

    QWidget window;
    auto *page = new CRAPathSet(&window);
    page->showInfo(QStringLiteral("Cam 1"));
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    if (how == QLatin1String("typed")) {
        // Only the row that is too long expects a message; with 255 bytes none may come.
        if (!fits)
            responder().pressButton(QStringLiteral("OK"));
        page->recordPathEdit()->setFocus();
        QTRY_VERIFY(page->recordPathEdit()->hasFocus());
        page->recordPathEdit()->setText(path);
        // setText alone does not end the editing. Return makes the line edit report it while the
        // focus stays in the field.
        QTest::keyClick(page->recordPathEdit(), Qt::Key_Return);
    } else {
        // The folder has to exist before the dialog can show it. That works at 300 bytes because
        // no single element is over the file system's limit.
        QVERIFY(QDir().mkpath(path));
        responder().handleWith([&](QWidget *modal) {
            auto *dialog = qobject_cast<QFileDialog *>(modal);
            QVERIFY(dialog);
            dialog->setDirectory(path);
            static_cast<QDialog *>(dialog)->accept();
        });
        // Queued after the handler because the boxes come in that order: first the folder dialog,
        // then the message about the length.
        if (!fits)
            responder().pressButton(QStringLiteral("OK"));
        QTest::mouseClick(page->recordFolderButton(), Qt::LeftButton);
    }
    QVERIFY(responder().waitUntilAnswered());

    // The last box is the one to look at, because on the "chosen" way the folder dialog comes
    // before the message.
    if (!fits)
        QCOMPARE(responder().seen().last().text, TooLong);
    QCOMPARE(page->recordPathEdit()->text(), fits ? path : stored);
    DT_STORAGE_INFO saved {};
    page->getInfo(&saved);
    // The saved record must agree with the field, so a refused path leaves no trace there, not
    // even cut to 255 bytes.
    QCOMPARE(DtText::get(saved.recordPath), fits ? path : stored);
}

ORVANE_TEST_MAIN(TestCRAPathSet)
#include "tst_crapathset.moc"
