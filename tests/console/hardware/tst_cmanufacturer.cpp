// The manufacturer page: the drop-down list of check boxes, its summary and tool tip, what the
// page hands to the scan page, and the link to the default credentials dialog.

#include "hardware/cmanufacturer.h"

#include "hardware/cdevlogincfg.h"
#include "hardware/devicecodes.h"
#include "hardwaretestcase.h"
#include "markingtranslator.h"
#include "modalresponder.h"
#include "testmain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTranslator>

namespace {

// Reads the three boxes in list order: 0 is the entry for all manufacturers, 1 is Private and 2 is
// onvif.
QList<bool> ticks(const CManufacturer &page)
{
    return { page.entryBox(0)->isChecked(), page.entryBox(1)->isChecked(),
        page.entryBox(2)->isChecked() };
}

} // namespace

class TestManufacturer : public QObject
{
    Q_OBJECT
private slots:
    void defaults()
    {
        CManufacturer page;
        QCOMPARE(page.summaryEdit()->text(), QStringLiteral("All manufacturers"));
        QVERIFY(page.summaryEdit()->isReadOnly());
        QCOMPARE(ticks(page), QList<bool>({ true, true, true }));
        QCOMPARE(page.selectedManufacturers(), QStringLiteral("Private,onvif"));
        QVERIFY(!page.multiSegment());
        QCOMPARE(page.comboBox()->width(), 300);
        for (int entry = 0; entry < 3; ++entry)
            QCOMPARE(page.list()->item(entry)->data(Qt::UserRole).toInt(), entry);
    }

    // Each step clicks one entry's box; the page's summary, tool tip and Next follow.
    void selection_data()
    {
        QTest::addColumn<QList<int>>("clicks");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("toolTip");
        QTest::addColumn<bool>("enable");
        QTest::addColumn<QList<bool>>("ticked");
        QTest::addColumn<QString>("selected");
        // With nothing ticked the summary is a single space, not an empty text, while the tool tip
        // and the selection are empty and the enable flag is false.
        QTest::newRow("all off") << QList<int> { 0 } << " "
                                 << "" << false << QList<bool> { false, false, false } << "";
        QTest::newRow("then Private")
            << QList<int> { 0, 1 } << "Private"
            << "Private" << true << QList<bool> { false, true, false } << "Private";
        // Ticking the last missing protocol also ticks entry 0. Clicks 0, 1, 2 go from no ticks to
        // Private to both, and the tool tip then lists the names although the summary says all
        // manufacturers.
        QTest::newRow("then onvif too")
            << QList<int> { 0, 1, 2 } << "All manufacturers"
            << "Private,onvif" << true << QList<bool> { true, true, true } << "Private,onvif";
        QTest::newRow("Private off")
            << QList<int> { 1 } << "onvif"
            << "onvif" << true << QList<bool> { false, false, true } << "onvif";
        QTest::newRow("both off") << QList<int> { 1, 2 } << " "
                                  << "" << false << QList<bool> { false, false, false } << "";
        // The final ticks are the same as after clicks 0, 1, 2, but the tool tip is not: here the
        // last click is on entry 0 itself, and the tip repeats the summary. The tip therefore
        // cannot be derived from the ticks alone.
        QTest::newRow("all on again")
            << QList<int> { 1, 0 } << "All manufacturers"
            << "All manufacturers" << true << QList<bool> { true, true, true } << "Private,onvif";
    }

    void selection()
    {
        QFETCH(QList<int>, clicks);
        QFETCH(QString, summary);
        QFETCH(QString, toolTip);
        QFETCH(bool, enable);
        QFETCH(QList<bool>, ticked);
        QFETCH(QString, selected);
        CManufacturer page;
        QSignalSpy spy(&page, &CManufacturer::stateChange);
        for (int entry : clicks)
            page.entryBox(entry)->click();
        // One click gives one signal, even where entry 0 changes three boxes at once, as in the
        // first row. Boxes changed by the page itself must not report on their own.
        QCOMPARE(spy.size(), clicks.size());
        QCOMPARE(spy.last().at(0).toBool(), enable);
        QCOMPARE(spy.last().at(1).toBool(), false);
        QCOMPARE(page.summaryEdit()->text(), summary);
        QCOMPARE(page.comboBox()->toolTip(), toolTip);
        QCOMPARE(ticks(page), ticked);
        QCOMPARE(page.selectedManufacturers(), selected);
    }

    // A choice in the drop-down toggles that entry once, also when it is chosen twice in a row.
    void dropDownChoiceTogglesTheEntry()
    {
        CManufacturer page;
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QSignalSpy spy(&page, &CManufacturer::stateChange);
        // Row 1 is chosen in both passes: the first choice clears Private and the all entry, the
        // second sets them again. A combo box sends no index change signal when the same index is
        // chosen again, so a page relying on that would miss the second pass.
        for (const auto &[expected, summary] :
            { std::pair { QList<bool> { false, false, true }, QStringLiteral("onvif") },
                std::pair {
                    QList<bool> { true, true, true }, QStringLiteral("All manufacturers") } }) {
            page.comboBox()->showPopup();
            QListWidget *view = page.list();
            QTRY_VERIFY(view->isVisible());
            view->setCurrentRow(1);
            QTest::keyClick(view, Qt::Key_Return);
            QTRY_VERIFY(!view->isVisible());
            QCOMPARE(ticks(page), expected);
            QCOMPARE(page.summaryEdit()->text(), summary);
        }
        QCOMPARE(spy.size(), 2);

        // A click on an entry's row, on its box or beside it, toggles that entry once.
        for (const int x : { 8, 250 }) {
            page.comboBox()->showPopup();
            QListWidget *view = page.list();
            QTRY_VERIFY(view->isVisible());
            // Lets the double-click interval run out, so the press cannot be taken together with
            // the one of the previous pass as a double click.
            QTest::qWait(QApplication::doubleClickInterval() + 50);
            const QRect rect = view->visualRect(view->model()->index(2, 0));
            // childAt gives the widget at that point, or null where the viewport is bare.
            // mouseClick sends the event straight to the widget it is given, so this has to be the
            // one a real click would hit.
            QWidget *target = view->viewport()->childAt(QPoint(x, rect.center().y()));
            if (!target)
                target = view->viewport();
            const QPoint at = target->mapFrom(view->viewport(), QPoint(x, rect.center().y()));
            const qsizetype before = spy.size();
            QTest::mouseClick(target, Qt::LeftButton, {}, at);
            QTRY_COMPARE(spy.size(), before + 1);
            // QTRY_COMPARE passes as soon as the first signal arrives. The short wait gives a
            // second toggle, one from the box and one from the row, time to show up.
            QTest::qWait(50);
            QCOMPARE(spy.size(), before + 1);
            QCOMPARE(page.entryBox(2)->isChecked(), x == 250);
            page.comboBox()->hidePopup();
        }
        QCOMPARE(spy.size(), 4);
        QCOMPARE(page.summaryEdit()->text(), QStringLiteral("All manufacturers"));
    }

    // The scan page maps the texts back to protocols: both sides read them in one context.
    void protocolTextsAgreeInAnyLanguage()
    {
        // While installed, this translator puts brackets around texts of the context named here,
        // so a text read in another context would come back plain and fail the comparison.
        TestSupport::MarkingTranslator marking("DeviceCodes");
        QVERIFY(QCoreApplication::installTranslator(&marking));
        QString selected;
        {
            CManufacturer page;
            selected = page.selectedManufacturers();
        }
        QCoreApplication::removeTranslator(&marking);
        QCOMPARE(selected, QStringLiteral("[Private],[onvif]"));
        // Installed again, because scanProtocolCode matches names against the translated texts of
        // the moment: the bracketed Private gives 13 and onvif 14, while plain Private gives -1.
        QVERIFY(QCoreApplication::installTranslator(&marking));
        QList<int> codes;
        for (const QString &name : selected.split(QLatin1Char(',')))
            codes.append(scanProtocolCode(name));
        QCOMPARE(scanProtocolCode(QStringLiteral("Private")), -1);
        QCoreApplication::removeTranslator(&marking);
        QCOMPARE(codes, QList<int>({ 13, 14 }));
    }

    // The link opens the default credentials dialog; closing it changes nothing on the page.
    void linkOpensTheDefaultCredentials()
    {
        QTemporaryDir work;
        const QString previous = QDir::currentPath();
        // The dialog runs in an empty temporary folder; the last check looks there for the ini
        // file, which cancelling must not create.
        QVERIFY(QDir::setCurrent(work.path()));
        TestSupport::ModalResponder responder;
        bool sawDialog = false;
        // The handler must be in place before the link is activated, as it is what answers the
        // modal dialog.
        responder.handleWith([&sawDialog](QWidget *modal) {
            sawDialog = qobject_cast<CDevLoginCfg *>(modal) != nullptr;
            buttonNamed(modal, QStringLiteral("Cancel"))->click();
        });
        CManufacturer page;
        // Takes onvif off first, so that a page reset to its defaults by the dialog would differ
        // from the Private expected below.
        page.entryBox(2)->click();
        auto *link = page.findChild<QLabel *>(QStringLiteral("lbDefaultUser"));
        QVERIFY(link);
        QVERIFY(link->text().contains(QLatin1String("href=\"setDefaultUser\"")));
        emit link->linkActivated(QStringLiteral("setDefaultUser"));
        QVERIFY(responder.waitUntilAnswered());
        QDir::setCurrent(previous);
        QVERIFY(sawDialog);
        QCOMPARE(responder.unexpected(), 0);
        QCOMPARE(page.summaryEdit()->text(), QStringLiteral("Private"));
        QCOMPARE(page.selectedManufacturers(), QStringLiteral("Private"));
        QVERIFY(!QFile::exists(work.filePath(QStringLiteral("TarvexConfig.ini"))));
    }

    void screenshotWithTheListOpen()
    {
        ConsoleStyle style;
        QVERIFY(style.isValid());
        CManufacturer page;
        page.resize(760, 420);
        page.entryBox(2)->click();
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        page.comboBox()->showPopup();
        QWidget *popup = page.list()->window();
        QTRY_VERIFY(popup->isVisible());
        // The drop-down is a window of its own: draw it over the page where it opened.
        QPixmap picture = page.grab();
        {
            // The painter lives in a block of its own so that it has finished with the pixmap
            // before the label takes it.
            QPainter painter(&picture);
            painter.drawPixmap(page.mapFromGlobal(popup->mapToGlobal(QPoint(0, 0))), popup->grab());
        }
        QLabel shown;
        shown.setPixmap(picture);
        shown.resize(picture.size());
        QVERIFY(saveScreenshot(&shown, QStringLiteral("manufacturer-page-list-open.png")));
        page.comboBox()->hidePopup();
    }
};

ORVANE_TEST_MAIN(TestManufacturer)
#include "tst_cmanufacturer.moc"
