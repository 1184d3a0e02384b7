// The folder-path editor: a path is taken only after its folder was created and written to; a
// refused path gives the permission warning and keeps the previous one; files already in the
// folder are left alone.

#include "core/qpatheditbutton.h"
#include "modalresponder.h"
#include "tempdataroot.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

#include <unistd.h>

// Runs QPathEditButton against real folders, because whether a path is accepted depends on what
// the file system allows. The cases enter a path through setText() or the folder dialog and then
// compare the editor's text, the textChanged signals and the contents of the disk. Where a message
// box or dialog is expected, a ModalResponder is prepared before the call that opens it, so that
// the modal window gets its answer. One case leaves paths aside and follows the browse button as
// the keyboard focus moves.
class TestQPathEditButton : public QObject
{
    Q_OBJECT

private:
    static QLineEdit *field(QPathEditButton &editor) { return editor.findChild<QLineEdit *>(); }
    static QPushButton *browse(QPathEditButton &editor)
    {
        return editor.findChild<QPushButton *>();
    }
    // Hidden and system entries are included so that a leftover dot file or special file is
    // noticed too. Subfolders are not listed.
    static QStringList filesIn(const QString &folder)
    {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }

private slots:
    void createsEveryMissingFolder();
    void existingTestFileSurvives();
    void refusedPathKeepsThePrevious_data();
    void refusedPathKeepsThePrevious();
    void backslashesPassedToSetTextStay();
    void browseButtonFollowsFieldFocus();
    void chosenFolderKeepsItsBackslash();
};

void TestQPathEditButton::createsEveryMissingFolder()
{
    TestSupport::TempDataRoot root;
    // Several levels are missing at once, so creating just the last folder would fail here.
    const QString path = root.filePath(QStringLiteral("Orvane/Record/deep/er"));
    // The braces matter: with parentheses around QString() this line would declare a function
    // instead of an editor.
    QPathEditButton editor { QString() };
    QSignalSpy changed(&editor, &QPathEditButton::textChanged);

    editor.setText(path);

    QVERIFY(QDir(path).exists());
    QCOMPARE(editor.text(), path);
    // Exactly one signal per accepted path, even though the editor creates folders and tries a
    // write in between.
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.at(0).at(0).toString(), path);
    QCOMPARE(filesIn(path), QStringList()); // the write test leaves nothing behind
}

void TestQPathEditButton::existingTestFileSurvives()
{
    TestSupport::TempDataRoot root;
    const QString path = root.filePath(QStringLiteral("Archives"));
    QVERIFY(QDir().mkpath(path));
    // The file is in place before the editor sees the folder, so a write test that reused this
    // name would truncate or remove it.
    QFile existing(QDir(path).filePath(QStringLiteral("in.txt")));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.write("recorded by someone else\n");
    // Closing flushes the text to disk before the editor works in the folder, and lets the same
    // object be opened again for reading.
    existing.close();
    QPathEditButton editor { QString() };
    QSignalSpy changed(&editor, &QPathEditButton::textChanged);

    editor.setText(path);

    QCOMPARE(changed.size(), 1);
    QVERIFY(existing.open(QIODevice::ReadOnly));
    // The contents show that the file was not overwritten; the listing after it shows that it was
    // not deleted and that no other file was left beside it.
    QCOMPARE(existing.readAll(), QByteArray("recorded by someone else\n"));
    QCOMPARE(filesIn(path), QStringList { QStringLiteral("in.txt") });
}

void TestQPathEditButton::refusedPathKeepsThePrevious_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("empty path") << "empty";
    QTest::newRow("folder below a plain file") << "below file";
    QTest::newRow("read-only folder") << "read-only";
}

void TestQPathEditButton::refusedPathKeepsThePrevious()
{
    QFETCH(QString, kind);
    TestSupport::TempDataRoot root;
    const QString previous = root.filePath(QStringLiteral("good"));
    // Stays empty for the "empty path" row, which needs no preparation and so has no branch below.
    QString refused;
    if (kind == QLatin1String("below file")) {
        // Opening for writing creates the file. A regular file cannot contain a folder, so the
        // path below it is refused even for root, and this row needs no skip.
        QFile file(root.filePath(QStringLiteral("plain.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        refused = root.filePath(QStringLiteral("plain.txt/sub"));
    } else if (kind == QLatin1String("read-only")) {
        // Root is not bound by the permission bits, so the folder would be accepted and the row
        // could not show a refusal.
        if (::geteuid() == 0)
            QSKIP("root writes into read-only folders");
        refused = root.filePath(QStringLiteral("locked"));
        QVERIFY(QDir().mkpath(refused));
        // Read and execute stay set, so the folder exists, can be entered and can be listed later;
        // only writing into it is denied.
        QVERIFY(QFile::setPermissions(refused, QFile::ReadOwner | QFile::ExeOwner));
    }

    QPathEditButton editor { QString() };
    editor.setText(previous);
    QCOMPARE(editor.text(), previous);
    // Spy and responder start after the first path was accepted, so what they record belongs to
    // the refused path alone.
    QSignalSpy changed(&editor, &QPathEditButton::textChanged);
    TestSupport::ModalResponder responder;
    responder.pressButton(QStringLiteral("OK"));

    editor.setText(refused);

    QCOMPARE(responder.seen().size(), 1);
    QCOMPARE(responder.seen().at(0).caption, QStringLiteral("Quillmar"));
    QCOMPARE(responder.seen().at(0).text,
        QStringLiteral("You do not have permission to operate this path!"));
    QCOMPARE(responder.unexpected(), 0);
    QCOMPARE(changed.size(), 0);
    QCOMPARE(editor.text(), previous);
    if (kind == QLatin1String("read-only")) {
        QCOMPARE(filesIn(refused), QStringList());
        QFile::setPermissions(refused, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
}

void TestQPathEditButton::backslashesPassedToSetTextStay()
{
    TestSupport::TempDataRoot root;
    // The backslash is part of a single folder name here. If it were turned into a slash, the
    // folder "with" would appear with "backslash" inside it, and both checks below would fail.
    const QString path = root.filePath(QStringLiteral("with\\backslash"));
    QPathEditButton editor { QString() };
    editor.setText(path);
    QCOMPARE(editor.text(), path);
    QVERIFY(QFileInfo(path).isDir());
}

void TestQPathEditButton::browseButtonFollowsFieldFocus()
{
    QWidget window;
    auto *editor = new QPathEditButton(QString(), &window);
    auto *other = new QLineEdit(&window);
    other->move(0, 40);
    window.show();
    // Keyboard focus is given only within an active window, so the hasFocus() checks below depend
    // on this wait.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Starts with the focus outside the editor, because showing a window may give it to the first
    // field by itself.
    other->setFocus();
    QTRY_VERIFY(other->hasFocus());
    QVERIFY(browse(*editor)->isHidden());

    field(*editor)->setFocus();
    QTRY_VERIFY(field(*editor)->hasFocus());
    QVERIFY(browse(*editor)->isVisible());

    // The button opens the folder dialog and keeps the focus in the field meanwhile.
    TestSupport::ModalResponder responder;
    bool focusKept = false;
    responder.handleWith([&](QWidget *dialog) {
        // Asks the window for its focus widget instead of calling hasFocus(), which is false while
        // the dialog is the active window.
        focusKept = window.focusWidget() == field(*editor);
        qobject_cast<QDialog *>(dialog)->reject();
    });
    QTest::mouseClick(browse(*editor), Qt::LeftButton);
    QVERIFY(responder.waitUntilAnswered());
    QVERIFY(focusKept);
    // The dialog may have taken the activation, so the window gets it back before the focus and
    // the button are checked again.
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QCOMPARE(window.focusWidget(), field(*editor));
    QVERIFY(browse(*editor)->isVisible());

    other->setFocus();
    QTRY_VERIFY(other->hasFocus());
    QVERIFY(browse(*editor)->isHidden());
}

void TestQPathEditButton::chosenFolderKeepsItsBackslash()
{
    TestSupport::TempDataRoot root;
    // On Linux a backslash is a character of the folder's name, not a separator: the chosen folder
    // is taken as it is, and no folder "a/b" is made beside it.
    const QString chosen = root.filePath(QStringLiteral("a\\b"));
    QVERIFY(QDir().mkpath(chosen));
    QPathEditButton editor { QString() };
    QSignalSpy changed(&editor, &QPathEditButton::textChanged);
    TestSupport::ModalResponder responder;
    responder.handleWith([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY(dialog);
        dialog->setDirectory(chosen); // the folder being shown is the choice
        // accept() is protected in QFileDialog but public in QDialog. The call is virtual, so the
        // file dialog's own version still runs.
        static_cast<QDialog *>(dialog)->accept(); // QFileDialog::accept, through the base
    });

    editor.selPath();

    QCOMPARE(responder.unexpected(), 0);
    QCOMPARE(editor.text(), chosen);
    QCOMPARE(changed.size(), 1);
    QVERIFY(!QFileInfo::exists(root.filePath(QStringLiteral("a/b"))));
}

ORVANE_TEST_MAIN(TestQPathEditButton)
#include "tst_qpatheditbutton.moc"
