// The expander, its header and chevron, shown offscreen: what a click on the header does, how
// content is replaced (and who deletes what), the setting mode's colours and the chevron's
// directions, all checked on grabbed pixels.

#include "dragthumb.h"
#include "expander.h"
#include "expanderheader.h"
#include "indicatorlabel.h"
#include "screenshot.h"
#include "testmain.h"

#include <QEnterEvent>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace {
// Puts expanders through synthetic clicks and hover events, then reads the outcome from widget
// visibility, from QPointers that turn null on deletion, and from pixels of a grabbed image.
// headerOf() and indicatorOf() find the inner parts by object name, and chevronPointsDown()
// combines them with tipOf() and lit() to tell open from closed. ShownExpander gives most tests a
// visible expander without content. Adding a widget or a layout collapses the section, so a test
// that wants it open calls expand(true) after adding, not before.
ExpanderHeader *headerOf(Expander &expander)
{
    return expander.findChild<ExpanderHeader *>(QStringLiteral("expanderHeader"));
}

IndicatorLabel *indicatorOf(Expander &expander)
{
    return expander.findChild<IndicatorLabel *>(QStringLiteral("expanderHeaderIndicator"));
}

// Sends the event straight to the widget without moving a real pointer. sendEvent() returns after
// delivery, so the new look can be grabbed at once. The state lasts until the opposite call.
void hover(QWidget *widget, bool inside)
{
    if (inside) {
        const QPointF pos(1, 1);
        QEnterEvent event(pos, pos, widget->mapToGlobal(pos));
        QApplication::sendEvent(widget, &event);
    } else {
        QEvent event(QEvent::Leave);
        QApplication::sendEvent(widget, &event);
    }
}

// The chevron's tip: (0, 4) from the label's centre (7, 6), turned by the direction.
QPoint tipOf(IndicatorLabel::IndicatorDirection direction)
{
    // The offset of 4 goes along one axis: up is 6 - 4 = 2 in y, left is 7 - 4 = 3 in x. Opposite
    // tips are thus 8 pixels apart, and one pixel is enough to tell them from each other.
    switch (direction) {
    case IndicatorLabel::Up:
        return QPoint(7, 2);
    case IndicatorLabel::Down:
        return QPoint(7, 10);
    case IndicatorLabel::Left:
        return QPoint(3, 6);
    case IndicatorLabel::Right:
        return QPoint(11, 6);
    }
    // Reached only by a value outside the four enumerators.
    return QPoint();
}

// Gives the place that must stay dark when a direction is drawn, so that a label painting both
// ways at once is caught.
IndicatorLabel::IndicatorDirection opposite(IndicatorLabel::IndicatorDirection direction)
{
    switch (direction) {
    case IndicatorLabel::Up:
        return IndicatorLabel::Down;
    case IndicatorLabel::Down:
        return IndicatorLabel::Up;
    case IndicatorLabel::Left:
        return IndicatorLabel::Right;
    case IndicatorLabel::Right:
        return IndicatorLabel::Left;
    }
    return direction;
}

// Lightness is the mean of the largest and smallest channel: 255 for a white chevron, about 18 for
// the normal header's (15, 19, 21). It separates the two over dark backgrounds only, since the
// setting mode's (255, 184, 72) gives about 163 and counts as lit too.
bool lit(const QColor &colour)
{
    return colour.lightness() > 150;
}

// The tip's pixel is blended a little by antialiasing.
bool near(const QColor &actual, const QColor &expected, int tolerance = 8)
{
    // Each channel is compared by itself. With the default tolerance a white tip may drop to 247
    // in any of them, but not to 246.
    return qAbs(actual.red() - expected.red()) <= tolerance
        && qAbs(actual.green() - expected.green()) <= tolerance
        && qAbs(actual.blue() - expected.blue()) <= tolerance;
}

// Whether the chevron drawn in the expander's header points down (the closed section's look),
// read from the header as painted, under the dark gradient.
bool chevronPointsDown(Expander &expander)
{
    IndicatorLabel *indicator = indicatorOf(expander);
    const QImage image = headerOf(expander)->grab().toImage();
    // pos() is relative to the parent, so it fits the header's image only while the label is a
    // direct child of the header; structure() checks that. Widget coordinates serve as pixel
    // coordinates, which needs a device pixel ratio of 1.
    const QPoint origin = indicator->pos();
    const bool down = lit(image.pixelColor(origin + tipOf(IndicatorLabel::Down)));
    const bool up = lit(image.pixelColor(origin + tipOf(IndicatorLabel::Up)));
    // Exactly one tip should be lit. If both or neither are, the result is false, the same as for
    // an upward chevron, and the warning is what tells the cases apart.
    if (down == up)
        qWarning("chevron neither up nor down");
    return down && !up;
}

// An expander 300 pixels wide, shown, with a content widget of a fixed height.
struct ShownExpander
{
    // Adds no content: tests hand in their own after the expander is already on show. isVisible()
    // is true only when all ancestors are shown too, so the tests' visibility checks depend on the
    // show() here.
    ShownExpander()
        : expander(QStringLiteral("expander-video.png"), QStringLiteral("Video"))
    {
        expander.resize(300, 120);
        expander.setStyleSheet(QStringLiteral("Expander { background: rgb(40,40,40); }"));
        // There is no wait for exposure, because isVisible() and grab() work without it.
        expander.show();
    }
    Expander expander;
};
} // namespace

// Content is passed in as a plain pointer and belongs to the expander from then on. Tests that
// check its deletion hold it in a QPointer instead.
class TestExpander : public QObject
{
    Q_OBJECT

private slots:
    void structure();
    void indicatorDirections_data();
    void indicatorDirections();
    void indicatorHoverColour();
    void headerClickToggles();
    void otherButtonsChangeNothing_data();
    void otherButtonsChangeNothing();
    void expandSetsState();
    void addContentReplacesAndCollapses();
    void addNullDeletesOnly();
    void addSameWidgetAgainKeepsIt();
    void contentDeletedByCallerIsForgotten();
    void setContentLayout();
    void settingModeColours_data();
    void settingModeColours();
    void headerIcon();
    void screenshot();
};

void TestExpander::structure()
{
    Expander expander(QStringLiteral("no-such-icon.png"), QStringLiteral("Cameras"));
    ExpanderHeader *header = headerOf(expander);
    QVERIFY(header);
    // Style sheets select by this class name, as screenshot() does with "ExpanderHeader QLabel". A
    // class without its own Q_OBJECT would report its base's name.
    QCOMPARE(header->metaObject()->className(), "ExpanderHeader");
    QCOMPARE(header->height(), 30);
    QCOMPARE(header->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    QCOMPARE(header->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    QCOMPARE(expander.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);

    auto *icon = header->findChild<QLabel *>(QStringLiteral("expanderHeaderIcon"));
    QVERIFY(icon);
    // The icon file does not exist, so this also shows that the label keeps its size without a
    // picture.
    QCOMPARE(icon->size(), QSize(30, 24));
    IndicatorLabel *indicator = indicatorOf(expander);
    QVERIFY(indicator);
    QCOMPARE(indicator->size(), QSize(15, 13));
    QCOMPARE(indicator->parentWidget(), header);
    // The title label is looked up by its text, among all labels in the header.
    bool titled = false;
    for (QLabel *label : header->findChildren<QLabel *>())
        titled = titled || label->text() == QLatin1String("Cameras");
    QVERIFY(titled);

    // The grip exists but nothing shows it; it swallows presses and offers a vertical resize.
    auto *thumb = expander.findChild<DragThumb *>();
    QVERIFY(thumb);
    QCOMPARE(thumb->metaObject()->className(), "DragThumb");
    // The expander is not shown in this test, so isVisible() would be false for every child.
    // isHidden() asks about the grip's own state.
    QVERIFY(thumb->isHidden());
    QCOMPARE(thumb->height(), 12);
    hover(thumb, true);
    QCOMPARE(thumb->cursor().shape(), Qt::SizeVerCursor);
    hover(thumb, false);
    QCOMPARE(thumb->cursor().shape(), Qt::ArrowCursor);
}

void TestExpander::indicatorDirections_data()
{
    QTest::addColumn<IndicatorLabel::IndicatorDirection>("direction");
    QTest::newRow("up") << IndicatorLabel::Up;
    QTest::newRow("down") << IndicatorLabel::Down;
    QTest::newRow("left") << IndicatorLabel::Left;
    QTest::newRow("right") << IndicatorLabel::Right;
}

// Exactly the tip of the chosen direction is drawn, over a black background.
void TestExpander::indicatorDirections()
{
    QFETCH(IndicatorLabel::IndicatorDirection, direction);

    IndicatorLabel label(IndicatorLabel::Down);
    QCOMPARE(label.size(), QSize(15, 13));
    label.setStyleSheet(QStringLiteral("background: black;"));
    // The label starts as Down, so the other three rows need a real change here, while the "down"
    // row sets the direction it already has.
    label.updateDirection(direction);
    const QImage image = label.grab().toImage();
    QVERIFY(near(image.pixelColor(tipOf(direction)), Qt::white));
    // For Left, (3, 6) has to be white and (11, 6) dark.
    QVERIFY(!lit(image.pixelColor(tipOf(opposite(direction)))));
}

void TestExpander::indicatorHoverColour()
{
    // Built without a direction, the label points down, which is why the Down tip is sampled
    // below.
    IndicatorLabel label;
    label.setStyleSheet(QStringLiteral("background: black;"));
    const QPoint tip = tipOf(IndicatorLabel::Down);

    hover(&label, true);
    QVERIFY(near(label.grab().toImage().pixelColor(tip), QColor(126, 152, 175)));
    hover(&label, false);
    QVERIFY(near(label.grab().toImage().pixelColor(tip), QColor(255, 255, 255)));
}

void TestExpander::headerClickToggles()
{
    ShownExpander shown;
    Expander &expander = shown.expander;
    auto *content = new QLabel(QStringLiteral("content"));
    expander.addContentWidget(content);
    ExpanderHeader *header = headerOf(expander);
    QVERIFY(QTest::qWaitForWindowExposed(&expander));

    // The expander itself is shown, so false here comes from the collapsed section and not from a
    // hidden window.
    QVERIFY(!content->isVisible());
    QVERIFY(chevronPointsDown(expander));

    // y = 15 is the middle of the 30-pixel header. The click goes to the header itself, not to the
    // chevron label inside it.
    QTest::mouseClick(header, Qt::LeftButton, {}, QPoint(100, 15));
    QVERIFY(content->isVisible());
    QVERIFY(!chevronPointsDown(expander));

    QTest::mouseClick(header, Qt::LeftButton, {}, QPoint(100, 15));
    QVERIFY(!content->isVisible());
    QVERIFY(chevronPointsDown(expander));
}

void TestExpander::otherButtonsChangeNothing_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::newRow("right") << Qt::RightButton;
    QTest::newRow("middle") << Qt::MiddleButton;
}

void TestExpander::otherButtonsChangeNothing()
{
    QFETCH(Qt::MouseButton, button);

    ShownExpander shown;
    Expander &expander = shown.expander;
    auto *content = new QLabel(QStringLiteral("content"));
    expander.addContentWidget(content);
    // Watching the signal shows that the header filters the button itself, rather than the
    // expander ignoring a click it was told about.
    QSignalSpy clicked(headerOf(expander), &ExpanderHeader::clicked);

    QTest::mouseClick(headerOf(expander), button, {}, QPoint(100, 15));
    QCOMPARE(clicked.count(), 0);
    QVERIFY(!content->isVisible());
    QVERIFY(chevronPointsDown(expander));

    // Repeated from the open state, because a button that could only close the section would go
    // unnoticed while it is closed.
    expander.expand(true);
    QTest::mouseClick(headerOf(expander), button, {}, QPoint(100, 15));
    QVERIFY(content->isVisible());
    QVERIFY(!chevronPointsDown(expander));
}

void TestExpander::expandSetsState()
{
    ShownExpander shown;
    Expander &expander = shown.expander;
    auto *content = new QLabel(QStringLiteral("content"));
    expander.addContentWidget(content);

    expander.expand(true);
    QVERIFY(content->isVisible());
    QVERIFY(!chevronPointsDown(expander));
    // A second call with the same value must leave the section open: expand() sets the state and
    // does not toggle it.
    expander.expand(true);
    QVERIFY(content->isVisible());

    // The click toggles from the state expand() left.
    QTest::mouseClick(headerOf(expander), Qt::LeftButton, {}, QPoint(100, 15));
    QVERIFY(!content->isVisible());
    QVERIFY(chevronPointsDown(expander));
}

void TestExpander::addContentReplacesAndCollapses()
{
    ShownExpander shown;
    Expander &expander = shown.expander;
    QPointer<QWidget> first = new QLabel(QStringLiteral("first"));
    expander.addContentWidget(first);
    expander.expand(true);
    QVERIFY(first->isVisible());

    auto *second = new QLabel(QStringLiteral("second"));
    expander.addContentWidget(second);
    // Checked straight after the call with no event loop in between, so the old widget is deleted
    // at once; deleteLater() would leave the pointer set here.
    QVERIFY(first.isNull());
    QVERIFY(!second->isVisible());
    QVERIFY(chevronPointsDown(expander));

    // Qt shows a widget put into a shown layout from the event loop.
    expander.expand(true);
    QTRY_VERIFY(second->isVisible());
}

void TestExpander::addNullDeletesOnly()
{
    ShownExpander shown;
    Expander &expander = shown.expander;
    QPointer<QWidget> content = new QLabel(QStringLiteral("content"));
    expander.addContentWidget(content);
    expander.expand(true);

    // Null removes the content without collapsing the section, unlike a real widget, which does
    // collapse it.
    expander.addContentWidget(nullptr);
    QVERIFY(content.isNull());
    // Still open, chevron still up.
    QVERIFY(!chevronPointsDown(expander));
    // The section was still open, so one click closes it. Had null reset the state behind the
    // chevron, this click would open it again.
    QTest::mouseClick(headerOf(expander), Qt::LeftButton, {}, QPoint(100, 15));
    QVERIFY(chevronPointsDown(expander));

    // Nothing to delete: still harmless.
    expander.addContentWidget(nullptr);
    QVERIFY(chevronPointsDown(expander));
}

// Handing in the current content again must not delete the widget just handed in.
void TestExpander::addSameWidgetAgainKeepsIt()
{
    ShownExpander shown;
    Expander &expander = shown.expander;
    QPointer<QWidget> content = new QLabel(QStringLiteral("content"));
    expander.addContentWidget(content);
    expander.expand(true);

    expander.addContentWidget(content);
    QVERIFY(!content.isNull());
    // The call collapses the section even though the content is the same widget.
    QVERIFY(chevronPointsDown(expander));
    expander.expand(true);
    QVERIFY(content->isVisible());

    // It is still the content: the next one replaces it.
    expander.addContentWidget(new QLabel(QStringLiteral("next")));
    QVERIFY(content.isNull());
}

// A content widget its creator deleted is forgotten, not deleted a second time.
void TestExpander::contentDeletedByCallerIsForgotten()
{
    ShownExpander shown;
    Expander &expander = shown.expander;
    auto *first = new QLabel(QStringLiteral("first"));
    expander.addContentWidget(first);
    // The expander gets no call about this. If it still held the old pointer, the next
    // addContentWidget() would delete the widget a second time.
    delete first;

    QPointer<QWidget> second = new QLabel(QStringLiteral("second"));
    expander.addContentWidget(second);
    expander.expand(true);
    QVERIFY(second->isVisible());
    // Null deletes the content currently held, so this shows that the second widget took the place
    // of the one deleted outside.
    expander.addContentWidget(nullptr);
    QVERIFY(second.isNull());
}

void TestExpander::setContentLayout()
{
    ShownExpander shown;
    Expander &expander = shown.expander;
    // A null layout is accepted and leaves the closed section closed.
    expander.setContentLayout(nullptr);
    QVERIFY(chevronPointsDown(expander));

    expander.expand(true);
    auto *layout = new QVBoxLayout;
    auto *button = new QPushButton(QStringLiteral("Apply"));
    // The layout has no widget yet, so the button has no parent until setContentLayout() installs
    // the layout.
    layout->addWidget(button);
    expander.setContentLayout(layout);
    // A layout collapses the section too.
    QVERIFY(chevronPointsDown(expander));
    QVERIFY(!button->isVisible());
    expander.expand(true);
    QTRY_VERIFY(button->isVisible());
    QVERIFY(expander.isAncestorOf(button));

    // Content widgets go into the caller's layout.
    auto *label = new QLabel(QStringLiteral("more"));
    expander.addContentWidget(label);
    // Both share the widget that carries the layout, so the label joined the button instead of
    // replacing the layout.
    QCOMPARE(label->parentWidget(), button->parentWidget());
    QVERIFY(layout->indexOf(label) >= 0);
}

void TestExpander::settingModeColours_data()
{
    QTest::addColumn<bool>("setting");
    QTest::addColumn<bool>("hovered");
    QTest::addColumn<QColor>("expected");

    // Sampled at y = 15 of the header's 30-pixel vertical gradient.
    QTest::newRow("normal") << false << false << QColor(15, 19, 21);
    QTest::newRow("normal, hovered") << false << true << QColor(49, 51, 54);
    QTest::newRow("setting") << true << false << QColor(255, 184, 72);
    QTest::newRow("setting, hovered") << true << true << QColor(255, 201, 72);
}

void TestExpander::settingModeColours()
{
    QFETCH(bool, setting);
    QFETCH(bool, hovered);
    QFETCH(QColor, expected);

    ShownExpander shown;
    Expander &expander = shown.expander;
    ExpanderHeader *header = headerOf(expander);
    QVERIFY(!expander.isSetting());
    expander.enableSetting(setting);
    QCOMPARE(expander.isSetting(), setting);
    // Hovering comes after the mode is chosen, so the header has to combine the two: hover has its
    // own colour in each mode.
    hover(header, hovered);

    const QImage image = header->grab().toImage();
    const QColor colour = image.pixelColor(header->width() / 2, 15);
    // The two setting rows differ only in green, 184 against 201, so a tolerance of 3 keeps them
    // well apart. On failure the sampled colour is printed.
    QVERIFY2(near(colour, expected, 3), qPrintable(colour.name()));
    // The line along the top edge.
    QCOMPARE(image.pixelColor(header->width() / 2, 0), QColor(84, 92, 95));

    // And back to dark grey.
    hover(header, false);
    expander.enableSetting(false);
    QVERIFY(!expander.isSetting());
    const QColor back = header->grab().toImage().pixelColor(header->width() / 2, 15);
    // The normal colour (15, 19, 21) passes with a red of 15 and a difference of 6. The setting
    // colour fails both parts, with a red of 255 and a difference of 183 from blue.
    QVERIFY2(back.red() < 40 && qAbs(back.red() - back.blue()) < 10, qPrintable(back.name()));
}

void TestExpander::headerIcon()
{
    Expander unknown(QStringLiteral("no-such-icon.png"), QStringLiteral("Video"));
    auto *empty = unknown.findChild<QLabel *>(QStringLiteral("expanderHeaderIcon"));
    QVERIFY(empty->pixmap().isNull());

    // The check of the unknown icon above needs no images, so it runs even where the rest is
    // skipped.
    if (!QFile::exists(QStringLiteral(":/Resources/drag-thumb.png")))
        QSKIP("the library's images are not built into this tree");
    Expander known(QStringLiteral("expander-video.png"), QStringLiteral("Video"));
    auto *icon = known.findChild<QLabel *>(QStringLiteral("expanderHeaderIcon"));
    // The picture is smaller than its 30 by 24 label and is not scaled up to fill it.
    QCOMPARE(icon->pixmap().size(), QSize(20, 14));
}

// Open in normal mode and closed in setting mode, hovered, under the gallery's style sheet.
void TestExpander::screenshot()
{
    QFile sheet(QFINDTESTDATA("gallery.qss"));
    QVERIFY(sheet.open(QIODevice::ReadOnly));
    QWidget frame;
    // The sheet is set on the frame, so it goes away with it and nothing has to be reset. The
    // added rule makes the header's labels readable on the dark gradient.
    frame.setStyleSheet(QString::fromUtf8(sheet.readAll())
        + QStringLiteral("ExpanderHeader QLabel { color: white; }"));
    auto *layout = new QVBoxLayout(&frame);
    auto *normal = new Expander(QStringLiteral("expander-video.png"), QStringLiteral("Video"));
    auto *content = new QWidget;
    auto *grid = new QGridLayout(content);
    grid->addWidget(new QLabel(QStringLiteral("Brightness")), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Contrast")), 1, 0);
    normal->addContentWidget(content);
    // Must follow addContentWidget(), which would collapse the section again.
    normal->expand(true);
    auto *setting
        = new Expander(QStringLiteral("expander-video.png"), QStringLiteral("Video (setting)"));
    setting->enableSetting(true);
    layout->addWidget(normal);
    layout->addWidget(setting);
    // Takes up the spare height, so both expanders stay together at the top.
    layout->addStretch(1);
    frame.resize(280, 160);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    // No leave event follows, so the setting header and the normal one's chevron both keep their
    // hovered look for the shot.
    hover(headerOf(*setting), true);
    hover(indicatorOf(*normal), true);
    QVERIFY(!QImage(TestSupport::screenshot(&frame, QStringLiteral("expander.png"))).isNull());
}

ORVANE_TEST_MAIN(TestExpander)
#include "tst_expander.moc"
