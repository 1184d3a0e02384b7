// The alarm page: the table follows the store while the page is visible, the processing panel
// collapses, the arrow images come with libMovrel, and a released store leaves an empty table.

#include "alarmdatamanager.h"
#include "alarmrecords.h"
#include "movrel.h"
#include "testmain.h"

#include <QFile>
#include <QGridLayout>
#include <QHeaderView>
#include <QImage>
#include <QLayoutItem>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

namespace {

// The serial is static, so it goes on counting across calls and tests and no two alarms share a
// GUID. The store is fetched anew for each alarm, which also creates one when the previous store
// has been released.
void addAlarms(int count)
{
    static int serial = 0;
    for (int i = 0; i < count; ++i) {
        const DT_ALARM_DATA record = AlarmRecords::alarm(QStringLiteral("alarm-%1").arg(++serial));
        AlarmDataManager::instance()->addAlarm(&record);
    }
}

// Finds the panel by its class name in the meta-object, so the test needs no declaration of the
// class. The search covers direct children of the page and gives null when none matches.
QWidget *processPanel(Movrel &page)
{
    for (QWidget *child : page.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (qstrcmp(child->metaObject()->className(), "AlarmProcessWidget") == 0)
            return child;
    }
    return nullptr;
}

// The panel's only checkable button is its collapse arrow.
QPushButton *collapseButton(QWidget *panel)
{
    for (QPushButton *button : panel->findChildren<QPushButton *>()) {
        if (button->isCheckable())
            return button;
    }
    return nullptr;
}

// Looks the button up in the panel's first grid layout and returns the alignment of its layout
// item as a number. The result is -1 when there is no grid or the button is not in it, so a
// missing button cannot match an expected alignment.
int alignmentInHead(QWidget *panel, QPushButton *button)
{
    auto *head = panel->findChild<QGridLayout *>();
    if (!head || head->indexOf(button) < 0)
        return -1;
    return int(head->itemAt(head->indexOf(button))->alignment());
}

} // namespace

// Each test builds its own page as a local, so the page is gone before cleanup releases the store.
// releasedStoreLeavesAnEmptyTable is the exception: it releases the store while the page still
// lives.
class TestMovrel : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void visiblePageFollowsTheStore();
    void hiddenPageWaitsForALaterAlarm();
    void processPanelCollapses_data();
    void processPanelCollapses();
    void releasedStoreLeavesAnEmptyTable();
    void arrowImagesComeWithTheLibrary_data();
    void arrowImagesComeWithTheLibrary();
    void darkBackground();
};

void TestMovrel::cleanup()
{
    AlarmDataManager::ReleaseInstance();
}

void TestMovrel::visiblePageFollowsTheStore()
{
    Movrel page;
    page.resize(700, 400);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    auto *table = page.findChild<QTableView *>();
    QVERIFY(table);
    QCOMPARE(table->model()->rowCount(), 0);

    addAlarms(1);
    QCOMPARE(table->verticalHeader()->count(), 1);

    addAlarms(59);
    QCOMPARE(table->verticalHeader()->count(), 60);
    QScrollBar *scrollBar = table->verticalScrollBar();
    // Sixty rows do not fit a page 400 pixels high, so the scroll bar has a range. Its value at
    // the maximum means the table has scrolled down to the newest alarm.
    QVERIFY(scrollBar->maximum() > 0);
    QCOMPARE(scrollBar->value(), scrollBar->maximum());
}

// The rows a person sees are the view's: the model reads the store's vector as it is, but the
// view takes the new count only from the reset an alarm makes while the page is visible.
void TestMovrel::hiddenPageWaitsForALaterAlarm()
{
    // The header count runs 0, 0, 2, 2, 4. The first alarm comes while the page is hidden, and
    // showing the page does not count it. The second comes while visible and brings both in. The
    // third is missed while hidden, and the fourth brings the count to all four.
    Movrel page;
    page.resize(700, 400);
    auto *table = page.findChild<QTableView *>();
    QVERIFY(table);

    addAlarms(1);
    QCOMPARE(table->verticalHeader()->count(), 0);

    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QCOMPARE(table->verticalHeader()->count(), 0);

    addAlarms(1);
    QCOMPARE(table->verticalHeader()->count(), 2);

    page.hide();
    addAlarms(1);
    QCOMPARE(table->verticalHeader()->count(), 2);

    page.show();
    addAlarms(1);
    QCOMPARE(table->verticalHeader()->count(), 4);
}

void TestMovrel::processPanelCollapses_data()
{
    QTest::addColumn<int>("clicks");
    QTest::addColumn<bool>("collapsed");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<int>("alignment");

    // A checked button means a collapsed panel, and the page starts that way. Two clicks must
    // restore the state, tool tip and alignment of the first row.
    QTest::newRow("as built") << 0 << true << QStringLiteral("Expand") << 196;
    QTest::newRow("one click") << 1 << false << QStringLiteral("Callapse") << 164;
    QTest::newRow("two clicks") << 2 << true << QStringLiteral("Expand") << 196;
}

void TestMovrel::processPanelCollapses()
{
    QFETCH(int, clicks);
    QFETCH(bool, collapsed);
    QFETCH(QString, toolTip);
    QFETCH(int, alignment);

    Movrel page;
    page.resize(700, 400);
    // The page has to be shown first: isVisible is false for a child of a hidden window, so the
    // expanded case could not be told from the collapsed one.
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QWidget *panel = processPanel(page);
    QVERIFY(panel);
    QPushButton *button = collapseButton(panel);
    QVERIFY(button);

    for (int i = 0; i < clicks; ++i)
        QTest::mouseClick(button, Qt::LeftButton);

    QCOMPARE(button->isChecked(), collapsed);
    QCOMPARE(button->toolTip(), toolTip);
    QCOMPARE(alignmentInHead(panel, button), alignment);
    const QList<QRadioButton *> radios = panel->findChildren<QRadioButton *>();
    QCOMPARE(radios.size(), 5);
    for (QRadioButton *radio : radios) {
        QCOMPARE(radio->isVisible(), !collapsed);
        // No choice is preselected, whether the panel is open or collapsed, and clicking the arrow
        // must not select one.
        QVERIFY(!radio->isChecked());
    }
}

void TestMovrel::releasedStoreLeavesAnEmptyTable()
{
    Movrel page;
    page.resize(700, 400);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    auto *table = page.findChild<QTableView *>();
    QVERIFY(table);
    addAlarms(5);
    QCOMPARE(table->model()->rowCount(), 5);

    AlarmDataManager::ReleaseInstance();
    // repaint draws immediately instead of queueing an update, so page and table are painted while
    // no store exists. The table draws its cells on the viewport, which therefore gets its own
    // call.
    page.repaint();
    table->viewport()->repaint();

    QCOMPARE(table->model()->rowCount(), 0);
    QCOMPARE(table->verticalHeader()->count(), 0);

    // The page stays with the store it was built for.
    addAlarms(2);
    page.repaint();
    QCOMPARE(table->model()->rowCount(), 0);
}

void TestMovrel::arrowImagesComeWithTheLibrary_data()
{
    QTest::addColumn<QString>("path");
    for (const char *name :
        { "up-arrow.png", "up-arrow_hover.png", "down-arrow.png", "down-arrow_hover.png" })
        QTest::newRow(name) << QStringLiteral(":/Resources/") + QLatin1String(name);
}

// This test links libMovrel and not libQuellon, where the arrows live.
void TestMovrel::arrowImagesComeWithTheLibrary()
{
    QFETCH(QString, path);
    QVERIFY(QFile::exists(path));
    // Existence alone would accept a file that cannot be decoded; such a file gives a null pixmap,
    // whose size is not 24 by 13.
    QCOMPARE(QPixmap(path).size(), QSize(24, 13));
}

void TestMovrel::darkBackground()
{
    Movrel page;
    page.resize(700, 400);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // grab renders the page into a pixmap, and the conversion to an image gives access to single
    // pixels.
    const QImage image = page.grab().toImage();
    QCOMPARE(image.pixelColor(1, 1), QColor(30, 30, 30));
}

ORVANE_TEST_MAIN(TestMovrel)
#include "tst_movrel.moc"
