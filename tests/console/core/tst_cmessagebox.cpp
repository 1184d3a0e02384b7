// The console's message boxes: default and given captions and button texts, which answer counts
// as the first button, and text that is never read as markup.

#include "core/cmessagebox.h"
#include "modalresponder.h"
#include "testmain.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace {

// What the handler in run() reads from the box while it is open. The format starts as AutoText,
// not the expected PlainText, so textIsPlain() cannot pass when no box came up.
struct SeenBox
{
    QString caption;
    QStringList buttons; // in the order they were added
    QString defaultButton;
    Qt::TextFormat format = Qt::AutoText;
};

} // namespace

class TestCMessageBox : public QObject
{
    Q_OBJECT
private slots:
    void boxes_data();
    void boxes();
    void textIsPlain();

private:
    // Runs `kind` with `text` and `options`; `answer` is a button's text or "Escape".
    bool run(const QString &kind, const QString &text, const CMessageBox::Options &options,
        const QString &answer, SeenBox *seen);
};

// The CMessageBox calls return only once the box is answered, so the handler is set first and does
// two jobs from inside that call: it copies the box's state into `seen`, then answers. It may
// capture by reference because the call ends before the locals do. A kind other than "information"
// and "warning" runs as a question.
bool TestCMessageBox::run(const QString &kind, const QString &text,
    const CMessageBox::Options &options, const QString &answer, SeenBox *seen)
{
    TestSupport::ModalResponder responder;
    responder.handleWith([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        QVERIFY(box);
        seen->caption = box->windowTitle();
        for (QAbstractButton *button : box->buttons())
            seen->buttons << button->text();
        seen->defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
        // The text label is found by the object name that Qt itself gives it, so this lookup
        // depends on that name.
        seen->format = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))->textFormat();
        // Escape is sent as a key press, so the box decides what it means. With one button it
        // counts as that button and the result is true; with two it counts as the second and the
        // result is false.
        if (answer == QLatin1String("Escape")) {
            QTest::keyClick(box, Qt::Key_Escape);
            return;
        }
        for (QAbstractButton *button : box->buttons()) {
            if (button->text() == answer)
                button->click();
        }
    });
    bool result = false;
    if (kind == QLatin1String("information"))
        result = CMessageBox::information(nullptr, text, options);
    else if (kind == QLatin1String("warning"))
        result = CMessageBox::warning(nullptr, text, options);
    else
        result = CMessageBox::question(nullptr, text, options);
    // This warns without failing the test. A box that never came up is caught by the callers'
    // comparisons, as `seen` then keeps its initial values.
    if (responder.unexpected() != 0 || responder.pending() != 0)
        qWarning("the box was not answered as planned");
    return result;
}

void TestCMessageBox::boxes_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("options"); // caption, first button, second button
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<bool>("result");

    // A slot left unset takes the default of the kind: the caption "Quillmar", "OK" alone for
    // information and warning, "Yes" and "No" for a question.
    const QStringList none { QString(), QString(), QString() };
    const QStringList ok { "OK" };
    const QStringList yesNo { "Yes", "No" };
    QTest::newRow("information") << "information" << none << "OK"
                                 << "Quillmar" << ok << true;
    QTest::newRow("information, escape") << "information" << none << "Escape"
                                         << "Quillmar" << ok << true;
    QTest::newRow("warning") << "warning" << none << "OK"
                             << "Quillmar" << ok << true;
    QTest::newRow("question, yes") << "question" << none << "Yes"
                                   << "Quillmar" << yesNo << true;
    QTest::newRow("question, no") << "question" << none << "No"
                                  << "Quillmar" << yesNo << false;
    QTest::newRow("question, escape") << "question" << none << "Escape"
                                      << "Quillmar" << yesNo << false;

    // A second button text makes a choice out of an information box: Cancel and Escape now give
    // false, where Escape in the one-button box gives true.
    const QStringList okCancel { QString(), "Ok", "Cancel" };
    QTest::newRow("information Ok/Cancel, ok")
        << "information" << okCancel << "Ok"
        << "Quillmar" << QStringList { "Ok", "Cancel" } << true;
    QTest::newRow("information Ok/Cancel, cancel")
        << "information" << okCancel << "Cancel"
        << "Quillmar" << QStringList { "Ok", "Cancel" } << false;
    QTest::newRow("information Ok/Cancel, escape")
        << "information" << okCancel << "Escape"
        << "Quillmar" << QStringList { "Ok", "Cancel" } << false;
    const QStringList addCancel { "Hardware", "Add", "Cancel" };
    QTest::newRow("question Add/Cancel, add")
        << "question" << addCancel << "Add"
        << "Hardware" << QStringList { "Add", "Cancel" } << true;
    QTest::newRow("question Add/Cancel, cancel")
        << "question" << addCancel << "Cancel"
        << "Hardware" << QStringList { "Add", "Cancel" } << false;
    QTest::newRow("warning with its own caption and button")
        << "warning" << QStringList { "Settings", "Ok", QString() } << "Ok"
        << "Settings" << QStringList { "Ok" } << true;
    // Slots fall back one by one: with just the first button given, the caption stays "Quillmar"
    // and the second button stays "No", which gives false.
    QTest::newRow("question with its own first button")
        << "question" << QStringList { QString(), "Delete", QString() } << "No"
        << "Quillmar" << QStringList { "Delete", "No" } << false;
}

void TestCMessageBox::boxes()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, options);
    QFETCH(QString, answer);
    QFETCH(QString, caption);
    QFETCH(QStringList, buttons);
    QFETCH(bool, result);

    SeenBox seen;
    // The braces fill Options by position, so the list must keep the order caption, first button,
    // second button.
    const bool answered = run(kind, QStringLiteral("Go on?"),
        { options.at(0), options.at(1), options.at(2) }, answer, &seen);
    QCOMPARE(seen.caption, caption);
    QCOMPARE(seen.buttons, buttons);
    QCOMPARE(seen.defaultButton, buttons.first()); // the first button is the default
    QCOMPARE(answered, result);
}

void TestCMessageBox::textIsPlain()
{
    // A stored name shows as the characters it holds, also where it looks like markup.
    SeenBox seen;
    run(QStringLiteral("question"), QStringLiteral("Delete <b>Lobby</b> <img src=x>?"), {},
        QStringLiteral("No"), &seen);
    // Under AutoText, Qt would take this text for rich text and the tags would vanish from the
    // name; PlainText shows them as typed.
    QCOMPARE(seen.format, Qt::PlainText);
}

ORVANE_TEST_MAIN(TestCMessageBox)
#include "tst_cmessagebox.moc"
