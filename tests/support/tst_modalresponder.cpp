/*
 * Opens real modal dialogs and lets a ModalResponder that was given its answers beforehand close
 * them, then checks the dialog's result and what the responder recorded. The order matters: exec()
 * blocks the test function, so answers and handlers are queued before the dialog opens. The last
 * test turns to TempDataRoot and checks that the default paths follow it and that its folder is
 * gone afterwards.
 */
#include "modalresponder.h"
#include "tempdataroot.h"
#include "testmain.h"

#include "orvanepaths.h"

#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using TestSupport::ModalResponder;

// The responder is what every GUI test leans on: if it pressed the wrong button or let a box
// hang, later tests would fail for the wrong reason or time out.
class TestModalResponder : public QObject
{
    Q_OBJECT
private slots:
    void pressesNamedButton_data();
    void pressesNamedButton();
    void answersBoxesInOrder();
    void rejectsUnexpectedModal();
    void missingButtonRejects();
    void handlerDrivesFileDialog();
    void leavesSelfClosingDialogOpen();
    void tempDataRootIsolates();
};

void TestModalResponder::pressesNamedButton_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("expected");
    QTest::newRow("yes") << "Yes" << int(QMessageBox::Yes);
    QTest::newRow("no") << "No" << int(QMessageBox::No);
    // Qt marks a shortcut letter with an ampersand, so "&No" has to find the same button as "No".
    QTest::newRow("mnemonic ignored") << "&No" << int(QMessageBox::No);
}

void TestModalResponder::pressesNamedButton()
{
    QFETCH(QString, answer);
    QFETCH(int, expected);
    ModalResponder responder;
    responder.pressButton(answer);
    QMessageBox box(QMessageBox::Question, "Quillmar", "Save the changes?",
                    QMessageBox::Yes | QMessageBox::No);
    // exec() returns the value of the button pressed, so this shows which button closed the box,
    // not merely that it closed.
    QCOMPARE(box.exec(), expected);
    QCOMPARE(responder.seen().size(), 1);
    QCOMPARE(responder.seen().first().caption, QString("Quillmar"));
    QCOMPARE(responder.seen().first().text, QString("Save the changes?"));
    QCOMPARE(responder.unexpected(), 0);
}

void TestModalResponder::answersBoxesInOrder()
{
    ModalResponder responder;
    responder.pressButton("OK");
    responder.pressButton("Cancel");
    // Blocks until the first queued answer has closed the box, which leaves "Cancel" for the
    // second one.
    QMessageBox::information(nullptr, "first", "one");
    QMessageBox box(QMessageBox::Warning, "second", "two", QMessageBox::Ok | QMessageBox::Cancel);
    QCOMPARE(box.exec(), int(QMessageBox::Cancel));
    QCOMPARE(responder.seen().size(), 2);
    QCOMPARE(responder.seen().at(0).caption, QString("first"));
    QCOMPARE(responder.seen().at(1).pressed, QString("Cancel"));
    QCOMPARE(responder.pending(), 0);
}

void TestModalResponder::rejectsUnexpectedModal()
{
    ModalResponder responder;
    QDialog dialog;
    dialog.setWindowTitle("surprise");
    // Nothing was queued, so the responder rejects the dialog; otherwise exec() would never
    // return.
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    QCOMPARE(responder.unexpected(), 1);
    QCOMPARE(responder.seen().first().caption, QString("surprise"));
}

void TestModalResponder::missingButtonRejects()
{
    ModalResponder responder;
    // An answer is queued, but the dialog's one button is "Apply", so the outcome is the same as
    // with no answer: rejected and counted as unexpected.
    responder.pressButton("Maybe");
    QDialog dialog;
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QPushButton("Apply", &dialog));
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    QCOMPARE(responder.unexpected(), 1);
}

void TestModalResponder::handlerDrivesFileDialog()
{
    TestSupport::TempDataRoot root;
    const QString target = root.filePath("BackupData.sql");
    ModalResponder responder;
    // Runs while getSaveFileName() blocks below. A failing QVERIFY in here returns from the lambda
    // alone, not from the test function.
    responder.handleWith([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY(dialog);
        // The object name belongs to Qt's own file dialog, which is why the call below turns the
        // native one off.
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setText(target);
        QTest::keyClick(name, Qt::Key_Return);
    });
    const QString chosen = QFileDialog::getSaveFileName(nullptr, "Export", root.path(),
                                                        "SQL(*.sql)", nullptr,
                                                        QFileDialog::DontUseNativeDialog);
    QCOMPARE(chosen, target);
    QCOMPARE(responder.unexpected(), 0);
}

void TestModalResponder::leavesSelfClosingDialogOpen()
{
    // A box that closes itself after asking something: the responder must answer the question
    // but neither reject nor count the box itself.
    ModalResponder responder;
    responder.leaveOpen(QStringLiteral("QProgressDialog"));
    responder.pressButton("Yes");
    QProgressDialog progress;
    bool answered = false;
    // Fires inside progress.exec(), so the question opens on top of the progress dialog, and
    // accept() runs once it has been answered.
    QTimer::singleShot(100, &progress, [&] {
        answered = QMessageBox::question(&progress, "ask", "go on?") == QMessageBox::Yes;
        progress.accept();
    });
    QCOMPARE(progress.exec(), int(QDialog::Accepted));
    QVERIFY(answered);
    QCOMPARE(responder.unexpected(), 0);
    // The question is the one entry; the dialog left open is not recorded.
    QCOMPARE(responder.seen().size(), 1);
}

void TestModalResponder::tempDataRootIsolates()
{
    // Declared outside the block so that the folder can still be looked for after its owner is
    // gone.
    QString path;
    {
        TestSupport::TempDataRoot root;
        QVERIFY(root.isValid());
        path = root.path();
        QCOMPARE(Orvane::defaultRecordPath(), Orvane::dataRoot() + "/Orvane/Record");
        QCOMPARE(Orvane::defaultArchivePath(), Orvane::dataRoot() + "/Orvane/Archives");
        QCOMPARE(QDir::cleanPath(Orvane::dataRoot()), QDir::cleanPath(path));
    }
    QVERIFY(!QDir(path).exists());
}

ORVANE_TEST_MAIN(TestModalResponder)
#include "tst_modalresponder.moc"
