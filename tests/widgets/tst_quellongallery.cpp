// One picture of the widget library's controls under the gallery style sheet, for a person to look
// at: the PTZ ring in both layouts with a hovered segment, the masked zoom button, a tab widget
// with three tabs and its add button, the expander in normal and in setting mode, both sliders, a
// badge, the lit alarm dot, a progress bar with overlay text, the tree combo box open on a
// two-level tree and a tool box with its search panel open. The test checks what a look at the
// picture must find: no control overlaps another or is cut off, and the small buttons show the
// library's images.
//
// Under a real X server: QT_QPA_PLATFORM=xcb ORVANE_GALLERY_HOLD_MS=5000 tst_quellongallery keeps
// the gallery (popup open) on screen for a screenshot.

#include "alarmflashwidget.h"
#include "expander.h"
#include "flexibleslider.h"
#include "messagedecorator.h"
#include "myslider.h"
#include "ringcontrolbutton.h"
#include "screenshot.h"
#include "tabwidget.h"
#include "testmain.h"
#include "textprogressbar.h"
#include "toolbox.h"
#include "toolboxitem.h"
#include "treeviewcombobox.h"
#include "zoombutton.h"

#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>
#include <QTreeView>
#include <QVBoxLayout>

namespace {
// A control with its caption above it, as one cell of the gallery.
QWidget *captioned(const QString &caption, QWidget *control, QWidget *parent, int gap = 0)
{
    auto *cell = new QWidget(parent);
    auto *layout = new QVBoxLayout(cell);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    auto *label = new QLabel(caption, cell);
    label->setObjectName(QStringLiteral("galleryCaption"));
    layout->addWidget(label);
    layout->addSpacing(gap);
    layout->addWidget(control, 0, Qt::AlignLeft | Qt::AlignTop);
    layout->addStretch(1);
    return cell;
}

// The pointer over a control without moving the real one, so two rings can show a hovered
// segment at the same time.
void hover(QWidget *widget, const QPoint &at)
{
    QMouseEvent move(
        QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

// Pixels of a widget's picture that differ from its top-left corner, its ground: a borderless
// button without an image has none.
int inkOf(QWidget *widget)
{
    const QImage image = widget->grab().toImage();
    const QRgb ground = image.pixel(0, 0);
    int ink = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            ink += image.pixel(x, y) != ground;
    }
    return ink;
}

QPushButton *button(QWidget *in, const char *name)
{
    return in->findChild<QPushButton *>(QLatin1String(name));
}
} // namespace

class TestQuellonGallery : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void gallery();
};

void TestQuellonGallery::initTestCase()
{
    QFile sheet(QFINDTESTDATA("gallery.qss"));
    QVERIFY(sheet.open(QIODevice::ReadOnly));
    qApp->setStyleSheet(QString::fromUtf8(sheet.readAll()));
}

void TestQuellonGallery::cleanupTestCase()
{
    qApp->setStyleSheet(QString());
}

void TestQuellonGallery::gallery()
{
    QWidget gallery;
    gallery.setObjectName(QStringLiteral("gallery"));
    gallery.setWindowTitle(QStringLiteral("libQuellon gallery"));
    auto *grid = new QGridLayout(&gallery);
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setSpacing(12);

    auto *ring4 = new RingControlButton;
    ring4->createButtons(5, 3, 10, 0, 50, 25);
    ring4->createMask();
    auto *ring8 = new RingControlButton;
    ring8->createButtons(9, 3, 10, 0, 50, 25);
    ring8->createMask();
    auto *zoom = new ZoomButton(QStringLiteral("Zoom"), true);
    zoom->setFixedSize(110, 30);

    auto *dot = new AlarmFlashWidget;
    dot->setFixedSize(16, 16);
    // five ticks of the blink timer light a dot that starts dark (500 ms off)
    for (int tick = 0; tick < 5; ++tick)
        QVERIFY(QMetaObject::invokeMethod(dot, "onTimer"));
    auto *alarms = new QPushButton(QStringLiteral("Alarms"));
    alarms->setFixedSize(90, 26);
    auto *badge = new MessageDecorator(alarms);
    badge->setFixedSize(110, 40);
    badge->setMessage(3);

    auto *tabs = new TabWidget;
    for (const char *title : { "Live view", "Playback", "Alarms" }) {
        auto *page = new QLabel(QStringLiteral("%1 page").arg(QLatin1String(title)));
        page->setAlignment(Qt::AlignCenter);
        tabs->addTab(page, QLatin1String(title));
    }
    tabs->setFixedSize(440, 120);

    auto *video = new Expander(QStringLiteral("expander-video.png"), QStringLiteral("Video"));
    auto *content = new QLabel(QStringLiteral("Channel 1, main stream, 25 fps"));
    content->setContentsMargins(8, 4, 8, 4);
    video->addContentWidget(content);
    video->expand(true);
    video->setFixedWidth(260);
    auto *output
        = new Expander(QStringLiteral("expander-output.png"), QStringLiteral("Alarm output"));
    output->enableSetting(true);
    output->setFixedWidth(260);

    auto *lever = new FlexibleSlider(Qt::Horizontal);
    lever->setFixedWidth(200);
    auto *stepper = new MySlider(Qt::Horizontal);
    stepper->setRange(0, 100);
    stepper->setValue(40);
    stepper->setFixedWidth(200);
    auto *progress = new TextProgressBar;
    progress->setRange(0, 100);
    progress->setValue(60);
    progress->setTextVisible(false);
    progress->setMyText(QStringLiteral("Exporting clip"));
    progress->setFixedSize(220, 24);

    QStandardItemModel model;
    for (const char *site : { "Site A", "Site B" }) {
        auto *item = new QStandardItem(QLatin1String(site));
        for (int camera = 1; camera <= 3; ++camera)
            item->appendRow(new QStandardItem(
                QStringLiteral("%1 camera %2").arg(QLatin1String(site)).arg(camera)));
        model.appendRow(item);
    }
    auto *combo = new TreeViewComboBox;
    auto *tree = new QTreeView;
    tree->setHeaderHidden(true);
    combo->setView(tree);
    combo->setModel(&model);
    tree->expandAll();
    combo->setTreeViewCurrentIndex(model.index(1, 0, model.index(0, 0)));
    combo->setFixedWidth(220);

    auto *toolBox = new ToolBox;
    auto *views = new QListWidget;
    views->addItems({ QStringLiteral("Lobby 2x2"), QStringLiteral("Car park"),
        QStringLiteral("Lobby entrance") });
    auto *cameras = new QListWidget;
    cameras->addItems({ QStringLiteral("Camera 1"), QStringLiteral("Camera 2") });
    ToolBoxItem *viewsItem = toolBox->addItem(QStringLiteral("Views"), views, SearchButtonRole);
    toolBox->addItem(QStringLiteral("Cameras"), cameras, AddButtonRole);
    toolBox->selectItem(viewsItem);
    toolBox->setFixedSize(240, 300);

    QWidget *cells[] = {
        captioned(QStringLiteral("PTZ ring, four directions"), ring4, &gallery),
        captioned(QStringLiteral("PTZ ring, eight directions"), ring8, &gallery),
        captioned(QStringLiteral("Zoom button, masked"), zoom, &gallery),
        captioned(QStringLiteral("Alarm dot, lit"), dot, &gallery),
        captioned(QStringLiteral("Badge"), badge, &gallery),
        captioned(QStringLiteral("Tab widget"), tabs, &gallery),
        captioned(QStringLiteral("Expander"), video, &gallery),
        captioned(QStringLiteral("Expander, setting mode"), output, &gallery),
        captioned(QStringLiteral("Spring-loaded slider"), lever, &gallery),
        captioned(QStringLiteral("Stepping slider"), stepper, &gallery),
        captioned(QStringLiteral("Progress with text"), progress, &gallery),
        // the open popup puts the picked item over the box, and the rows above it higher up
        captioned(QStringLiteral("Tree combo box, open"), combo, &gallery, 50),
        captioned(QStringLiteral("Tool box, searching"), toolBox, &gallery),
    };
    // row, column, row span, column span
    const int places[][4] = {
        { 0, 0, 1, 1 },
        { 0, 1, 1, 1 },
        { 0, 2, 1, 1 },
        { 0, 3, 1, 1 },
        { 0, 4, 1, 1 },
        { 1, 0, 1, 2 },
        { 1, 2, 1, 2 },
        { 2, 2, 1, 2 },
        { 2, 0, 1, 1 },
        { 2, 1, 1, 1 },
        { 1, 4, 1, 1 },
        { 3, 0, 1, 2 },
        { 2, 4, 2, 1 },
    };
    for (int i = 0; i < int(std::size(cells)); ++i)
        grid->addWidget(cells[i], places[i][0], places[i][1], places[i][2], places[i][3]);
    grid->setRowStretch(3, 1);
    gallery.resize(1000, 640);
    gallery.show();
    QVERIFY(QTest::qWaitForWindowExposed(&gallery));

    hover(ring4, QPoint(50, 12)); // up
    hover(ring8, QPoint(77, 23)); // up-right
    QPushButton *search = button(viewsItem, "searchBtn");
    QVERIFY(search && search->isVisible());
    QTest::mouseClick(search, Qt::LeftButton);
    auto *searchEdit = viewsItem->findChild<QLineEdit *>(QStringLiteral("lineEdit"));
    QVERIFY(searchEdit);
    QTRY_VERIFY(searchEdit->isVisible());
    searchEdit->setText(QStringLiteral("Lobby"));

    // Nothing overlaps and nothing is cut off: every cell lies inside the gallery, apart from the
    // others, and every control has at least the room it asks for.
    for (int i = 0; i < int(std::size(cells)); ++i) {
        QVERIFY2(gallery.rect().contains(cells[i]->geometry()), qPrintable(QString::number(i)));
        for (int j = i + 1; j < int(std::size(cells)); ++j)
            QVERIFY2(!cells[i]->geometry().intersects(cells[j]->geometry()),
                qPrintable(QStringLiteral("%1 %2").arg(i).arg(j)));
        QWidget *control = cells[i]->layout()->itemAt(2)->widget();
        QVERIFY2(cells[i]->rect().contains(control->geometry()), qPrintable(QString::number(i)));
        const QSize needed = control->minimumSizeHint().boundedTo(control->maximumSize());
        QVERIFY2(control->width() >= needed.width() && control->height() >= needed.height(),
            qPrintable(QString::number(i)));
    }

    // The small buttons show the library's images.
    QPushButton *addTab = button(tabs, "addNewTabBtn");
    QVERIFY(addTab && addTab->isVisible());
    QPushButton *small[]
        = { search, button(tabs, "closeTabBtn"), button(tabs, "independentBtn"), addTab };
    for (QPushButton *smallButton : small) {
        QVERIFY(smallButton);
        QVERIFY2(inkOf(smallButton) >= 10, qPrintable(smallButton->objectName()));
    }
    toolBox->selectItem(toolBox->findChildren<ToolBoxItem *>().value(1));
    QPushButton *add = button(toolBox, "addBtn");
    QVERIFY(add && add->isVisible());
    QVERIFY(inkOf(add) >= 10);
    toolBox->selectItem(viewsItem);
    QTRY_VERIFY(searchEdit->isVisible());

    combo->showPopup();
    QWidget *popup = tree->window();
    QVERIFY(QTest::qWaitForWindowExposed(popup));

    // The popup is a window of its own: lay its picture over the gallery's where it stands.
    QImage picture = gallery.grab().toImage();
    QPainter painter(&picture);
    painter.drawPixmap(
        popup->geometry().topLeft() - gallery.mapToGlobal(QPoint(0, 0)), popup->grab());
    painter.end();
    QLabel shot;
    shot.setPixmap(QPixmap::fromImage(picture));
    shot.resize(picture.size());
    QVERIFY(!QImage(TestSupport::screenshot(&shot, QStringLiteral("quellongallery.png"))).isNull());

    const int hold = qEnvironmentVariableIntValue("ORVANE_GALLERY_HOLD_MS");
    if (hold > 0)
        QTest::qWait(hold);
    combo->hidePopup();
}

ORVANE_TEST_MAIN(TestQuellonGallery)
#include "tst_quellongallery.moc"
