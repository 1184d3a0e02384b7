// The About box: title, version, and both ways out of exec().

#include "core/cabout.h"
#include "modalresponder.h"
#include "testmain.h"

#include <QLabel>

class TestCAbout : public QObject
{
    Q_OBJECT

private slots:
    void showsTheVersion();
    void execEnds_data();
    void execEnds();
};

void TestCAbout::showsTheVersion()
{
    CAbout about;
    QCOMPARE(about.windowTitle(), QStringLiteral("About"));
    QCOMPARE(about.findChild<QLabel *>(QStringLiteral("version"))->text(),
        QStringLiteral("Version: 6.1.29.4"));
}

void TestCAbout::execEnds_data()
{
    QTest::addColumn<bool>("byOk");
    QTest::newRow("OK button") << true;
    QTest::newRow("window closed") << false;
}

void TestCAbout::execEnds()
{
    QFETCH(bool, byOk);
    // The answer is planned before exec(), because exec() blocks in its own event loop and gives
    // the test no turn to act until the box has ended.
    TestSupport::ModalResponder responder;
    if (byOk)
        responder.pressButton(QStringLiteral("OK"));
    else
        responder.handleWith([](QWidget *dialog) { dialog->close(); });

    CAbout about;
    about.exec();

    // One modal seen and none unexpected shows that the planned answer met this box; the hidden
    // box then shows that the answer ended it.
    QCOMPARE(responder.seen().size(), 1);
    QCOMPARE(responder.unexpected(), 0);
    QVERIFY(!about.isVisible());
}

ORVANE_TEST_MAIN(TestCAbout)
#include "tst_cabout.moc"
