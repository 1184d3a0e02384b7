/*
 * Sends a mouse press to a named child of the CConfigWizard page and checks which modal wizard
 * opens and whether dataChange follows. The data rows pair each panel with a wizard class and a
 * way to close it, or with nothing for presses that must be ignored. The responder has to be armed
 * before the press, because the wizard runs and closes inside the event's delivery.
 */
#include "modalresponder.h"
#include "testmain.h"
#include "window/cconfigwizard.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

class TestCConfigWizard : public QObject
{
    Q_OBJECT
private slots:
    void pressOnPanel_data();
    void pressOnPanel();
};

void TestCConfigWizard::pressOnPanel_data()
{
    QTest::addColumn<QString>("panel");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("held");
    QTest::addColumn<QString>("wizard"); // empty: nothing runs
    QTest::addColumn<QString>("close"); // the button that closes the wizard, or "Escape"
    const int left = Qt::LeftButton;
    const int right = Qt::RightButton;
    // The hardware wizard opens on its type page, which shows no button row.
    QTest::newRow("hardware") << "Hardware" << left << 0 << "CAddHardware"
                              << "Escape";
    QTest::newRow("storage") << "storage" << left << 0 << "CSetCamera"
                             << "Cancel";
    QTest::newRow("user") << "user" << left << 0 << "CAddUser"
                          << "Cancel";
    QTest::newRow("right press") << "Hardware" << right << 0 << QString() << QString();
    // Left is the button pressed, but right is already down, so the event's button set holds both
    // and no wizard opens.
    QTest::newRow("left with right held") << "user" << left << right << QString() << QString();
    QTest::newRow("information panel") << "lbUp" << left << 0 << QString() << QString();
    QTest::newRow("tutorials button") << "btnViewT" << left << 0 << QString() << QString();
}

void TestCConfigWizard::pressOnPanel()
{
    QFETCH(QString, panel);
    QFETCH(int, button);
    QFETCH(int, held);
    QFETCH(QString, wizard);
    QFETCH(QString, close);
    CConfigWizard page;
    page.show();
    QSignalSpy changed(&page, &CConfigWizard::dataChange);
    TestSupport::ModalResponder responder;
    // A wizard closed at once still reports a change.
    if (close == QLatin1String("Escape"))
        responder.handleWith([](QWidget *modal) { QTest::keyClick(modal, Qt::Key_Escape); });
    else if (!wizard.isEmpty())
        responder.pressButton(close);

    auto *target = page.findChild<QWidget *>(panel);
    QVERIFY(target);
    // A press event's button set includes the button just pressed, so held only adds to it.
    const auto pressed = Qt::MouseButtons(button | held);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), target->mapToGlobal(QPointF(5, 5)),
        Qt::MouseButton(button), pressed, Qt::NoModifier);
    // Delivery is synchronous: when it returns, the wizard has been closed and its signal counted.
    QApplication::sendEvent(target, &press);

    QCOMPARE(responder.unexpected(), 0);
    // An ignored press must leave both counts at 0; an accepted one gives exactly one dialog and
    // one dataChange, even when cancelled.
    if (wizard.isEmpty()) {
        QCOMPARE(responder.seen().size(), 0);
        QCOMPARE(changed.count(), 0);
    } else {
        QCOMPARE(responder.seen().size(), 1);
        QCOMPARE(responder.seen().first().className, wizard);
        QCOMPARE(changed.count(), 1);
    }
}

ORVANE_TEST_MAIN(TestCConfigWizard)
#include "tst_cconfigwizard.moc"
