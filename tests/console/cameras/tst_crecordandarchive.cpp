// The recording paths page: its template row with the data-root defaults, its camera rows read
// from the data layer, and "Set", which copies the template into the chosen rows and lets no
// overlong path or empty retention through.

#include "cameras/crecordandarchive.h"

#include "cameras/ramodel.h"
#include "core/qeditbox.h"
#include "core/qpatheditbutton.h"
#include "dttextfield.h"
#include "orvanepaths.h"
#include "storagetestcase.h"
#include "testmain.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

// Each test builds a fresh CRecordAndArchive over the fixture's two stored cameras and compares
// the template row and the model's rows with known records. Most tests follow one path: set values
// in the template's editors, tick rows, press "Set" or call ApplySItem(), then read the rows back
// through model()->item(). The page reads the data root and the camera records while it is
// constructed, so stored data, failing reads and the environment must be arranged before that.
// Warnings open as modal dialogs, so a button press has to be queued with responder() before the
// call that raises one, and seen() then tells how many appeared.
class TestCRecordAndArchive : public StorageTestCase
{
    Q_OBJECT
private slots:
    // Qt Test runs init() and cleanup() around each data row as well as each plain test, so what
    // one row changes in the fixture is set up again for the next.
    void init() { StorageTestCase::init(); }
    void cleanup() { StorageTestCase::cleanup(); }

    void templateDefaultsAreBelowTheDataRoot();
    void uncreatableRootKeepsTheFieldsEmpty();
    void rowsComeFromTheStorageRecords();
    void rowsMatchTheReadsOfEachCamera_data();
    void rowsMatchTheReadsOfEachCamera();
    void unreadableChannelsGiveAnEmptyTable();
    void setAppliesToChosenRows_data();
    void setAppliesToChosenRows();
    void overlongTemplatePathIsRefused_data();
    void overlongTemplatePathIsRefused();
    void emptyTemplateRetentionKeepsTheRows_data();
    void emptyTemplateRetentionKeepsTheRows();
};

void TestCRecordAndArchive::templateDefaultsAreBelowTheDataRoot()
{
    CRecordAndArchive page { QString() };
    CRecordAndArchiveModel *row = page.templateRow();
    QCOMPARE(row->recordPathEditor()->text(), fx().dataRoot() + QStringLiteral("/Orvane/Record"));
    QCOMPARE(
        row->archivePathEditor()->text(), fx().dataRoot() + QStringLiteral("/Orvane/Archives"));
    // The defaults have to exist as folders by now, not just be shown as text.
    QVERIFY(QFileInfo(row->recordPathEditor()->text()).isDir());
    QVERIFY(QFileInfo(row->archivePathEditor()->text()).isDir());
    // The editor's own text is the duration in minutes, while its child fields hold number and
    // unit: 5 days * 24 * 60 = 7200.
    QCOMPARE(row->retentionEditor()->text(), QStringLiteral("7200"));
    QCOMPARE(row->retentionEditor()->findChild<QLineEdit *>()->text(), QStringLiteral("5"));
    QCOMPARE(
        row->retentionEditor()->findChild<QComboBox *>()->currentText(), QStringLiteral("Day"));
    QCOMPARE(row->streamEditor()->currentIndex(), 0);
    QCOMPARE(row->streamEditor()->count(), 3);
    QTableWidget *table = page.templateTable();
    QCOMPARE(table->rowCount(), 1);
    QCOMPARE(table->item(0, 1)->text(), QStringLiteral("Template->"));
    // Enabled alone leaves out selectable and editable, so the label cell stays fixed.
    QCOMPARE(table->item(0, 1)->flags(), Qt::ItemIsEnabled);
    QCOMPARE(table->rowHeight(0), 21);
    QCOMPARE(responder().seen().size(), 0);
}

// A data root below a regular file cannot be created: each default path is refused with the
// warning and its field keeps what it showed before, and "Set" does not copy the empty fields.
void TestCRecordAndArchive::uncreatableRootKeepsTheFieldsEmpty()
{
    // The inner block closes the file at once; all that matters is that a plain file has this
    // name, so that no folder can be made below it.
    const QString file = fx().dataRoot() + QStringLiteral("/plain-file");
    {
        QFile plain(file);
        QVERIFY(plain.open(QIODevice::WriteOnly));
    }
    const QByteArray previous = qgetenv(Orvane::DataRootVariable);
    qputenv(Orvane::DataRootVariable, (file + QStringLiteral("/root")).toUtf8());
    // One press for each default path. Both are queued ahead because the warnings open inside the
    // page's constructor, before the test gets control back.
    responder().pressButton(QStringLiteral("OK"));
    responder().pressButton(QStringLiteral("OK"));
    {
        CRecordAndArchive page { QString() };
        // Restored directly after construction and before the first check: a failing QCOMPARE
        // returns from the function and would leave the broken root set for later tests.
        qputenv(Orvane::DataRootVariable, previous);
        QCOMPARE(page.templateRow()->recordPathEditor()->text(), QString());
        QCOMPARE(page.templateRow()->archivePathEditor()->text(), QString());
        QCOMPARE(page.model()->count(), 2);
        // "Set" copies no empty path: the rows keep their folders and take the rest.
        page.templateRow()->streamEditor()->setCurrentIndex(2);
        // The stored streams are 0 and 1, so a 2 in both rows proves that the template was applied
        // and only its paths were left out.
        page.SelectSAllItem();
        page.ApplySItem();
        for (int row = 0; row < 2; ++row) {
            const RA_Camera_Info *info = page.model()->item(row);
            QCOMPARE(info->recPath, fx().dataRoot() + QStringLiteral("/rec%1").arg(row + 1));
            QCOMPARE(info->arcPath, fx().dataRoot() + QStringLiteral("/arc%1").arg(row + 1));
            QCOMPARE(info->stream, 2);
        }
    }
    // Still two after "Set": skipping an empty path raises no further warning.
    QCOMPARE(responder().seen().size(), 2);
    for (const auto &seen : responder().seen())
        QCOMPARE(seen.text, PermissionWarning);
}

void TestCRecordAndArchive::rowsComeFromTheStorageRecords()
{
    // An empty camera name lists all cameras; a name, as with "Cam 2" below, limits the page to
    // that one.
    CRecordAndArchive page { QString() };
    const CRAModel *model = page.model();
    QCOMPARE(page.cameraTable()->model(), model);
    QCOMPARE(model->columnCount(), 6);
    QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Apply\nTemplate"));
    QCOMPARE(columnTexts(model, 1), (QStringList { "Cam 1", "Cam 2" }));
    QCOMPARE(columnTexts(model, 2),
        (QStringList { fx().dataRoot() + "/rec1", fx().dataRoot() + "/rec2" }));
    QCOMPARE(columnTexts(model, 3),
        (QStringList { fx().dataRoot() + "/arc1", fx().dataRoot() + "/arc2" }));
    QCOMPARE(columnTexts(model, 4), (QStringList { "Main stream", "Sub stream" }));
    QCOMPARE(columnTexts(model, 5), (QStringList { "5 Day", "36 Hour" }));
    // No column shows this value, so it checks that the row carries the rest of the storage record
    // too.
    QCOMPARE(model->item(1)->info.postRecordSeconds, 10);
    QCOMPARE(DtText::get(model->item(0)->info.channelGuid), cameraKey(1));

    CRecordAndArchive one(QStringLiteral("Cam 2"));
    QCOMPARE(columnTexts(one.model(), 1), QStringList { "Cam 2" });
}

// The rows are those that reading each camera's records on its own gives: in the cameras' order,
// not the order of the list of all records, without the record of a channel the page does not
// list, none for a camera without a record, each with every byte of its record.
void TestCRecordAndArchive::rowsMatchTheReadsOfEachCamera_data()
{
    addRowsOfEachCamera(PageCameras::AllOrOne);
}

void TestCRecordAndArchive::rowsMatchTheReadsOfEachCamera()
{
    QFETCH(QString, camera);
    QFETCH(QStringList, names);
    const QList<Row> expected = shuffledRowsReadPerChannel(camera);
    // A failed check inside the helper returns only from the helper, so the failure has to be
    // passed on here.
    if (QTest::currentTestFailed())
        return;
    // Compares the helper's result with the names written in the data row first; otherwise two
    // equally wrong or empty lists would match below.
    QCOMPARE(namesOf(expected), names);

    CRecordAndArchive page(camera);
    QCOMPARE(pageRows(page.model()), expected);
}

void TestCRecordAndArchive::unreadableChannelsGiveAnEmptyTable()
{
    // Must come before the page is built, since the constructor does the reading.
    QVERIFY(fx().failReads(QStringLiteral("channels")));
    CRecordAndArchive page { QString() };
    QCOMPARE(page.model()->count(), 0);
    // Selecting and applying must also cope with a table of no rows.
    page.SelectSAllItem();
    page.ApplySItem();
    QCOMPARE(page.templateRow()->retentionEditor()->text(), QStringLiteral("7200"));
}

void TestCRecordAndArchive::setAppliesToChosenRows_data()
{
    QTest::addColumn<QString>("choice"); // "none", "all", "second"
    QTest::addColumn<QList<bool>>("applied");
    QTest::newRow("no box on") << "none" << QList<bool> { false, false };
    QTest::newRow("Select All") << "all" << QList<bool> { true, true };
    QTest::newRow("second row") << "second" << QList<bool> { false, true };
    // Select All goes first so that Clear All has ticks to remove.
    QTest::newRow("Select All, then Clear All") << "cleared" << QList<bool> { false, false };
}

void TestCRecordAndArchive::setAppliesToChosenRows()
{
    QFETCH(QString, choice);
    QFETCH(QList<bool>, applied);
    CRecordAndArchive page { QString() };
    CRAModel *model = page.model();
    // Stream 2 differs from both stored values, so a copied row can be told from an untouched one.
    page.templateRow()->streamEditor()->setCurrentIndex(2);
    if (choice == QLatin1String("all") || choice == QLatin1String("cleared"))
        QTest::mouseClick(buttonNamed(&page, QStringLiteral("Select All")), Qt::LeftButton);
    if (choice == QLatin1String("cleared"))
        QTest::mouseClick(buttonNamed(&page, QStringLiteral("Clear All")), Qt::LeftButton);
    if (choice == QLatin1String("second"))
        QVERIFY(model->setData(model->index(1, 0), Qt::Checked, Qt::CheckStateRole));
    // Clicking the real button covers its connection as well; other tests call ApplySItem()
    // directly.
    QTest::mouseClick(buttonNamed(&page, QStringLiteral("Set")), Qt::LeftButton);

    // Row 0 already stores the template's default of 7200, so only row 1 shows the retention being
    // copied: 2160 becomes 7200.
    const int storedRetention[] = { 7200, 2160 };
    const int storedStream[] = { 0, 1 };
    for (int row = 0; row < 2; ++row) {
        const RA_Camera_Info *info = model->item(row);
        const bool on = applied[row];
        QCOMPARE(info->recPath,
            on ? Orvane::defaultRecordPath()
               : fx().dataRoot() + QStringLiteral("/rec%1").arg(row + 1));
        QCOMPARE(info->arcPath,
            on ? Orvane::defaultArchivePath()
               : fx().dataRoot() + QStringLiteral("/arc%1").arg(row + 1));
        QCOMPARE(info->stream, on ? 2 : storedStream[row]);
        QCOMPARE(info->retention, on ? 7200 : storedRetention[row]);
    }
}

void TestCRecordAndArchive::overlongTemplatePathIsRefused_data()
{
    QTest::addColumn<int>("bytes");
    QTest::addColumn<bool>("accepted");
    // 255 bytes is the longest that fits, as the 256-byte field also needs its terminating zero.
    QTest::newRow("255 bytes") << 255 << true;
    QTest::newRow("256 bytes") << 256 << false;
    QTest::newRow("400 bytes") << 400 << false;
}

// A path that does not fit the record's 256-byte field whole is refused with a warning where it
// would enter the rows; the rows keep their path and take the rest of the template.
void TestCRecordAndArchive::overlongTemplatePathIsRefused()
{
    QFETCH(int, bytes);
    QFETCH(bool, accepted);
    const QString path = pathOfBytes(bytes);
    QCOMPARE(path.toUtf8().size(), bytes);
    // The path has fewer characters than UTF-8 bytes, so a limit that counted characters would
    // wrongly let the 256-byte case through.
    QVERIFY(path.size() < 255);
    CRecordAndArchive page { QString() };
    page.templateRow()->recordPathEditor()->setText(path);
    // The editor itself takes the overlong text; the refusal comes only when the template is
    // applied.
    QCOMPARE(page.templateRow()->recordPathEditor()->text(), path);
    page.templateRow()->streamEditor()->setCurrentIndex(1);
    if (!accepted)
        responder().pressButton(QStringLiteral("OK"));
    page.SelectSAllItem();
    page.ApplySItem();

    for (int row = 0; row < 2; ++row) {
        const RA_Camera_Info *info = page.model()->item(row);
        QCOMPARE(info->recPath,
            accepted ? path : fx().dataRoot() + QStringLiteral("/rec%1").arg(row + 1));
        QCOMPARE(info->arcPath, Orvane::defaultArchivePath());
        QCOMPARE(info->stream, 1);
    }
    // One warning for the whole "Set", not one for each of the two refused rows.
    QCOMPARE(responder().seen().size(), accepted ? 0 : 1);
}

void TestCRecordAndArchive::emptyTemplateRetentionKeepsTheRows_data()
{
    QTest::addColumn<QString>("number"); // typed into the retention's number field
    QTest::addColumn<int>("unit"); // 0 day, 1 hour, 2 minute
    QTest::addColumn<QList<int>>("retention");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("empty minutes")
        << QString() << 2 << QList<int> { 7200, 2160 } << QStringList { "5 Day", "36 Hour" };
    QTest::newRow("zero minutes") << QStringLiteral("0") << 2 << QList<int> { 7200, 2160 }
                                  << QStringList { "5 Day", "36 Hour" };
    QTest::newRow("empty days") << QString() << 0 << QList<int> { 7200, 2160 }
                                << QStringList { "5 Day", "36 Hour" };
    // The expected texts use the largest unit that divides evenly: 90 / 60 is 1.5 hours, so "90
    // Minute"; 2160 / 1440 is 1.5 days, so "36 Hour"; 7200 / 1440 gives "5 Day".
    QTest::newRow("90 minutes") << QStringLiteral("90") << 2 << QList<int> { 90, 90 }
                                << QStringList { "90 Minute", "90 Minute" };
    QTest::newRow("36 hours") << QStringLiteral("36") << 1 << QList<int> { 2160, 2160 }
                              << QStringList { "36 Hour", "36 Hour" };
}

// A duration editor can give "" or "0": no row takes a retention under one minute, and the other
// template values still apply.
void TestCRecordAndArchive::emptyTemplateRetentionKeepsTheRows()
{
    QFETCH(QString, number);
    QFETCH(int, unit);
    QFETCH(QList<int>, retention);
    QFETCH(QStringList, shown);
    CRecordAndArchive page { QString() };
    QEditBox *editor = page.templateRow()->retentionEditor();
    editor->findChild<QComboBox *>()->setCurrentIndex(unit);
    // QLineEdit::setText() is not held back by a validator, so the empty and "0" cases do reach
    // the editor.
    editor->findChild<QLineEdit *>()->setText(number);
    page.templateRow()->streamEditor()->setCurrentIndex(2);
    page.SelectSAllItem();
    page.ApplySItem();
    // Checks the displayed text and, below, the stored minutes, so that the two cannot drift
    // apart.
    QCOMPARE(columnTexts(page.model(), 5), shown);
    for (int row = 0; row < 2; ++row) {
        QCOMPARE(page.model()->item(row)->retention, retention[row]);
        QCOMPARE(page.model()->item(row)->stream, 2);
        QCOMPARE(page.model()->item(row)->recPath, Orvane::defaultRecordPath());
    }
}

// The moc file has to be included here because the Q_OBJECT class is declared in this .cpp and not
// in a header.
ORVANE_TEST_MAIN(TestCRecordAndArchive)
#include "tst_crecordandarchive.moc"
