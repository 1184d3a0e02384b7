// The zoom button shown offscreen: what each button reports for a press, a release and a drag off
// and back, its mask against the caption, setBtnSize, and that both buttons exist whatever the
// two extra constructor strings hold.

#include "screenshot.h"
#include "testmain.h"
#include "zoombutton.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

using Calls = QList<QPair<int, int>>;

// Flattens the recorded signals into (first argument, second argument) pairs, so one QCOMPARE
// checks their number, order and arguments together. In the expected lists the first number is the
// button's type, 0 for zoom in and 1 for zoom out, and the second is 0 for a press and 1 for a
// release.
Calls calls(const QSignalSpy &spy)
{
    Calls list;
    for (const QList<QVariant> &call : spy)
        list.append({ call.at(0).toInt(), call.at(1).toInt() });
    return list;
}

QPushButton *button(ZoomButton &zoom, const QString &text)
{
    // The search covers all descendants, so it doesn't depend on how the buttons are nested. The
    // first match wins and no match gives nullptr, which layout() tests before it uses the result.
    for (QPushButton *b : zoom.findChildren<QPushButton *>()) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

QPushButton *zoomIn(ZoomButton &zoom)
{
    return button(zoom, QStringLiteral("+"));
}

QPushButton *zoomOut(ZoomButton &zoom)
{
    return button(zoom, QStringLiteral("-"));
}

QPoint centreIn(QWidget *parent, QWidget *child)
{
    // A child's rect() is in its own coordinates, while the mask is in the zoom button's. Without
    // mapTo the centres of both buttons would come out as the same point near the top-left corner.
    return child->mapTo(parent, child->rect().center());
}

bool show(ZoomButton &zoom)
{
    // The size is set before the window is shown, so the positions the tests read afterwards
    // belong to a 120 x 30 layout.
    zoom.resize(120, 30);
    zoom.show();
    return QTest::qWaitForWindowExposed(&zoom);
}

} // namespace

class TestZoomButton : public QObject
{
    Q_OBJECT

private slots:
    void layout();
    void pressAndRelease_data();
    void pressAndRelease();
    void maskCutsToButtons();
    void setBtnSizeKeepsMask();
    void extraStringsStillBuildBothButtons_data();
    void extraStringsStillBuildBothButtons();
    void screenshot();
};

void TestZoomButton::layout()
{
    ZoomButton zoom(QStringLiteral("Zoom"));
    QVERIFY(show(zoom));
    QCOMPARE(zoom.findChildren<QPushButton *>().size(), 2);
    QVERIFY(zoomIn(zoom) && zoomOut(zoom));
    QCOMPARE(zoomIn(zoom)->size(), QSize(18, 18));
    QCOMPARE(zoomOut(zoom)->size(), QSize(18, 18));
    QCOMPARE(zoomIn(zoom)->toolTip(), QStringLiteral("Zoom in"));
    QCOMPARE(zoomOut(zoom)->toolTip(), QStringLiteral("Zoom out"));
    auto *caption = zoom.findChild<QLabel *>();
    QVERIFY(caption);
    QCOMPARE(caption->text(), QStringLiteral("Zoom"));
    QVERIFY(zoomIn(zoom)->x() < caption->x());
    QVERIFY(caption->geometry().right() < zoomOut(zoom)->x());
    // Without a second constructor argument no mask is set, and QWidget reports that as an empty
    // region.
    QVERIFY(zoom.mask().isEmpty());
}

// Each button reports its own type; a drag off a held button reports the release at once, and a
// drag back the press again.
void TestZoomButton::pressAndRelease_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("dragOffAndBack");
    QTest::addColumn<Calls>("expected");

    QTest::newRow("zoom in") << 0 << false << Calls({ { 0, 0 }, { 0, 1 } });
    QTest::newRow("zoom out") << 1 << false << Calls({ { 1, 0 }, { 1, 1 } });
    // Leaving the held button adds a release and coming back adds a press, so the final release is
    // the fourth entry.
    QTest::newRow("zoom in, dragged off and back")
        << 0 << true << Calls({ { 0, 0 }, { 0, 1 }, { 0, 0 }, { 0, 1 } });
    QTest::newRow("zoom out, dragged off and back")
        << 1 << true << Calls({ { 1, 0 }, { 1, 1 }, { 1, 0 }, { 1, 1 } });
}

void TestZoomButton::pressAndRelease()
{
    QFETCH(int, type);
    QFETCH(bool, dragOffAndBack);
    QFETCH(Calls, expected);

    ZoomButton zoom(QStringLiteral("Zoom"));
    QVERIFY(show(zoom));
    QPushButton *b = type == 0 ? zoomIn(zoom) : zoomOut(zoom);
    QSignalSpy clicks(&zoom, &ZoomButton::zoomButtonClicked);
    // QTest takes mouse positions in the coordinates of the widget it is given, so this centre is
    // not mapped to the parent.
    const QPoint centre = b->rect().center();
    QTest::mousePress(b, Qt::LeftButton, {}, centre);
    // Each stage is compared with a growing prefix of the expected list, so a signal that comes
    // too early or too late fails at the step that caused it.
    QCOMPARE(calls(clicks), expected.mid(0, 1));
    if (dragOffAndBack) {
        // The button is 18 pixels high, so its centre is at y = 8 and the pointer goes to y = 48,
        // well below the last row at 17.
        QTest::mouseMove(b, centre + QPoint(0, 40));
        QCOMPARE(calls(clicks), expected.mid(0, 2));
        QTest::mouseMove(b, centre);
        QCOMPARE(calls(clicks), expected.mid(0, 3));
    }
    QTest::mouseRelease(b, Qt::LeftButton, {}, centre);
    QCOMPARE(calls(clicks), expected);
}

void TestZoomButton::maskCutsToButtons()
{
    ZoomButton zoom(QStringLiteral("Zoom"), true);
    QVERIFY(show(zoom));
    auto *caption = zoom.findChild<QLabel *>();
    QRegion mask = zoom.mask();
    QVERIFY(mask.contains(centreIn(&zoom, zoomIn(zoom))));
    QVERIFY(mask.contains(centreIn(&zoom, zoomOut(zoom))));
    QVERIFY(!mask.contains(centreIn(&zoom, caption)));
    QVERIFY(!mask.contains(zoomIn(zoom)->geometry().topLeft())); // outside the circle

    // The mask follows a resize: the zoom-out button moves right with the edge.
    zoom.resize(200, 30);
    // The new layout and mask may only arrive through the event loop, so the check is repeated
    // until it holds or times out.
    QTRY_VERIFY(zoom.mask().contains(centreIn(&zoom, zoomOut(zoom))));
    // At the old width of 120 no position inside the widget reaches 150, so this proves that the
    // button has moved.
    QVERIFY(zoomOut(zoom)->x() > 150);
    QVERIFY(!zoom.mask().contains(centreIn(&zoom, caption)));
}

void TestZoomButton::setBtnSizeKeepsMask()
{
    ZoomButton zoom(QStringLiteral("Zoom"), true);
    QVERIFY(show(zoom));
    const QRegion before = zoom.mask();
    zoom.setBtnSize(QSize(24, 24));
    // Lets pending layout events run first, so the comparison shows that the old mask outlasts
    // them as well as the call itself.
    QApplication::processEvents();
    QCOMPARE(zoomIn(zoom)->size(), QSize(24, 24));
    QCOMPARE(zoomOut(zoom)->size(), QSize(24, 24));
    QCOMPARE(zoom.mask(), before);

    // A new button size reaches the mask only through this explicit call.
    zoom.createMask();
    QVERIFY(zoom.mask() != before);
    QVERIFY(zoom.mask().contains(centreIn(&zoom, zoomOut(zoom))));
}

// Whatever the third and fourth strings hold, both buttons exist: setBtnSize and createMask work
// on both, and both report.
void TestZoomButton::extraStringsStillBuildBothButtons_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");

    QTest::newRow("both empty") << QString() << QString();
    QTest::newRow("x, y") << QStringLiteral("x") << QStringLiteral("y");
    QTest::newRow("third only") << QStringLiteral("x") << QString();
    QTest::newRow("fourth only") << QString() << QStringLiteral("y");
}

void TestZoomButton::extraStringsStillBuildBothButtons()
{
    QFETCH(QString, in);
    QFETCH(QString, out);

    ZoomButton zoom(QString(), false, in, out);
    QVERIFY(zoomIn(zoom) && zoomOut(zoom));
    // The sizes are set and compared before the window is shown, so they must not depend on a
    // first layout.
    zoom.setBtnSize(QSize(20, 20));
    QCOMPARE(zoomIn(zoom)->size(), QSize(20, 20));
    QCOMPARE(zoomOut(zoom)->size(), QSize(20, 20));
    QVERIFY(show(zoom));
    // The constructor was told not to mask, so the region tested below comes from this call. It is
    // made after show(), when the buttons have their places.
    zoom.createMask();
    QVERIFY(zoom.mask().contains(centreIn(&zoom, zoomIn(zoom))));
    QVERIFY(zoom.mask().contains(centreIn(&zoom, zoomOut(zoom))));

    QSignalSpy clicks(&zoom, &ZoomButton::zoomButtonClicked);
    QTest::mouseClick(zoomIn(zoom), Qt::LeftButton);
    QTest::mouseClick(zoomOut(zoom), Qt::LeftButton);
    // A mouseClick is a press followed by a release, so the two clicks give four entries.
    QCOMPARE(calls(clicks), Calls({ { 0, 0 }, { 0, 1 }, { 1, 0 }, { 1, 1 } }));
}

// Without and with the mask, under the gallery's style sheet, for a person to look at.
void TestZoomButton::screenshot()
{
    QFile sheet(QFINDTESTDATA("gallery.qss"));
    QVERIFY(sheet.open(QIODevice::ReadOnly));
    qApp->setStyleSheet(QString::fromUtf8(sheet.readAll()));

    for (bool masked : { false, true }) {
        QWidget backdrop;
        backdrop.setStyleSheet(QStringLiteral("background: #2b2f33;"));
        backdrop.resize(140, 40);
        // The backdrop owns the zoom button and destroys it at the end of each pass, so nothing
        // deletes it here.
        auto *zoom
            = new ZoomButton(QStringLiteral("Zoom"), masked, QString(), QString(), &backdrop);
        // Leaves 10 pixels of backdrop at the left and right and 5 above and below: 10 + 120 + 10
        // = 140 and 5 + 30 + 5 = 40.
        zoom->setGeometry(10, 5, 120, 30);
        backdrop.show();
        QVERIFY(QTest::qWaitForWindowExposed(&backdrop));
        const QString file
            = masked ? QStringLiteral("zoombutton-mask.png") : QStringLiteral("zoombutton.png");
        QVERIFY(!QImage(TestSupport::screenshot(&backdrop, file)).isNull());
    }

    // The style sheet applies to the whole application, not just to the backdrop, so it is taken
    // off again here.
    qApp->setStyleSheet(QString());
}

ORVANE_TEST_MAIN(TestZoomButton)
#include "tst_zoombutton.moc"
