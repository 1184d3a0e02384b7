// The camera wizard's paths page: its template row with the data-root defaults, its rows read
// from the data layer with a copy of each storage record, and "Apply", which copies the template
// into the chosen rows and lets no empty or overlong path and no empty retention through.

#include "cameras/crecordset.h"

#include "cameras/csavepathmodel.h"
#include "cameras/ramodel.h"
#include "celleditor.h"
#include "core/qeditbox.h"
#include "core/qpatheditbutton.h"
#include "dttextfield.h"
#include "orvanepaths.h"
#include "storagetestcase.h"
#include "testmain.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTextDocument>

#include <cstring>

namespace {

const QString TooLongWarning = QStringLiteral(
    "The path is too long: it may hold at most 255 bytes. The earlier path is kept.");

enum Column { Apply = 0, Camera, RecordPath, ArchivePath, Stream, Retention };

QString storedPath(int camera, const char *kind)
{
    return Orvane::dataRoot() + QStringLiteral("/%1%2").arg(QLatin1String(kind)).arg(camera);
}

} // namespace

class TestCRecordSet : public StorageTestCase
{
    Q_OBJECT
private slots:
    void init() { StorageTestCase::init(); }
    void cleanup() { StorageTestCase::cleanup(); }

    void templateDefaultsAreBelowTheDataRoot();
    void pageTextsAndLayout();
    void rowsCopyTheStorageRecords();
    void rowsMatchTheReadsOfEachCamera_data();
    void rowsMatchTheReadsOfEachCamera();
    void unreadableChannelsGiveAnEmptyTable();
    void applyCopiesTheTemplateIntoChosenRows_data();
    void applyCopiesTheTemplateIntoChosenRows();
    void uncreatableDefaultFolderIsNotApplied();
    void overlongPathIsRefusedWhereItEnters_data();
    void overlongPathIsRefusedWhereItEnters();
    void openCellEditorIsCommitted();
    void pageGoesWithAnOpenEditor_data();
    void pageGoesWithAnOpenEditor();
    void screenshot();
};

void TestCRecordSet::templateDefaultsAreBelowTheDataRoot()
{
    CRecordSet page;
    CSavePathModel *row = page.templateRow();
    QCOMPARE(row->key(), QString());
    QCOMPARE(row->name(), QStringLiteral("Template->"));
    QCOMPARE(row->recordPathEditor()->text(), fx().dataRoot() + QStringLiteral("/Orvane/Record"));
    QCOMPARE(
        row->archivePathEditor()->text(), fx().dataRoot() + QStringLiteral("/Orvane/Archives"));
    // The folders exist and the probe that tried them is gone.
    for (const QString &folder :
        { row->recordPathEditor()->text(), row->archivePathEditor()->text() }) {
        QVERIFY(QFileInfo(folder).isDir());
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList());
    }
    QCOMPARE(itemsOf(row->streamEditor()),
        (QStringList { "Main stream", "Sub stream", "Third stream" }));
    QCOMPARE(row->streamEditor()->currentIndex(), 0);
    QCOMPARE(row->retentionEditor()->text(), QStringLiteral("7200"));
    QCOMPARE(row->retentionEditor()->findChild<QLineEdit *>()->text(), QStringLiteral("5"));
    QCOMPARE(
        row->retentionEditor()->findChild<QComboBox *>()->currentText(), QStringLiteral("Day"));

    QTableWidget *table = page.templateTable();
    QCOMPARE(table->rowCount(), 1);
    QCOMPARE(table->columnCount(), 6);
    QCOMPARE(table->item(0, 0)->text(), QString());
    QCOMPARE(table->item(0, 1)->text(), QStringLiteral("Template->"));
    QCOMPARE(table->item(0, 1)->flags(), Qt::ItemIsEnabled);
    QCOMPARE(table->cellWidget(0, 2), row->recordPathEditor());
    QCOMPARE(table->cellWidget(0, 3), row->archivePathEditor());
    QCOMPARE(table->cellWidget(0, 4), row->streamEditor());
    QCOMPARE(table->cellWidget(0, 5), row->retentionEditor());
    QCOMPARE(table->rowHeight(0), 21);
    QCOMPARE(responder().seen().size(), 0);
}

void TestCRecordSet::pageTextsAndLayout()
{
    CRecordSet page;
    auto *top = page.findChild<QLabel *>(QStringLiteral("top"));
    QVERIFY(top);
    // The source text as it stands, typo and tab runs included ...
    QCOMPARE(top->text(),
        QStringLiteral("<P>&nbsp;&nbsp;Select recording and archiving path for each camera. "
                       "\t\t\t\t\t\t\t\tIf you select other paths than the current paths of the "
                       "cameras,<br>\t\t\t\t\t\t\t\t&nbsp;&nbsp;what to do with any existing re "
                       "cordings when the wizard finishes.</p>"));
    // ... shown as rich text: the tabs fold into one space and the break splits the two lines.
    QCOMPARE(top->textFormat(), Qt::RichText);
    QVERIFY(top->wordWrap());
    QTextDocument shown;
    shown.setHtml(top->text());
    const QStringList lines
        = shown.toPlainText().replace(QChar::LineSeparator, QLatin1Char('\n')).split('\n');
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[0].simplified(),
        QStringLiteral("Select recording and archiving path for each camera. If you select "
                       "other paths than the current paths of the cameras,"));
    QCOMPARE(lines[1].simplified(),
        QStringLiteral("what to do with any existing re cordings when the wizard finishes."));

    auto *group = page.findChild<QGroupBox *>();
    QVERIFY(group);
    QCOMPARE(group->title(), QStringLiteral("Recording and archiving"));
    for (const char *text : { "Select All", "Clear All", "Apply" })
        QVERIFY2(buttonNamed(&page, QString::fromLatin1(text)), text);
    bool applyLabel = false;
    for (const QLabel *label : page.findChildren<QLabel *>())
        applyLabel
            = applyLabel || label->text() == QLatin1String("Apply template on selected cameras:");
    QVERIFY(applyLabel);

    const QStringList headers { "Apply\nTemplate", "Camera", "Recording Path", "Archiving Path",
        "Recording stream", "Retention Time" };
    QCOMPARE(page.cameraTable()->model(), page.model());
    for (int column = 0; column < 6; ++column) {
        QCOMPARE(page.model()->headerData(column, Qt::Horizontal).toString(), headers[column]);
        QCOMPARE(page.templateTable()->horizontalHeaderItem(column)->text(),
            column < 2 ? QString() : headers[column]);
    }
    QCOMPARE(columnWidths(page.templateTable(), 5), (QList<int> { 60, 100, 180, 180, 140 }));
    QCOMPARE(columnWidths(page.cameraTable(), 5), (QList<int> { 60, 100, 180, 180, 140 }));
    QCOMPARE(page.templateTable()->maximumHeight(), 60);
    QCOMPARE(page.cameraTable()->editTriggers(), QAbstractItemView::AllEditTriggers);
    QVERIFY(!page.cameraTable()->wordWrap());
    QCOMPARE(page.cameraTable()->textElideMode(), Qt::ElideMiddle);
    QVERIFY(qobject_cast<CRADelegate *>(page.cameraTable()->itemDelegate()));
    for (QTableView *table :
        { static_cast<QTableView *>(page.templateTable()), page.cameraTable() }) {
        QVERIFY(table->verticalHeader()->isHidden());
        QVERIFY(table->horizontalHeader()->stretchLastSection());
        QCOMPARE(table->verticalHeader()->defaultSectionSize(), 21);
    }
}

// One row per storage record, holding the record as read; a camera without storage has none, a
// disabled camera has one, and a non-ASCII path comes back as it was stored.
void TestCRecordSet::rowsCopyTheStorageRecords()
{
    const DT_DEVICE_PARAM off = storeDevice(QStringLiteral("Off"), 1, 0);
    const QList<DT_CHANNEL_PARAM> offChannels = storedChannels(DtText::get(off.guid));
    QCOMPARE(offChannels.size(), 1);
    QCOMPARE(offChannels[0].state.disabled, 1);
    DT_STORAGE_INFO offRecord = storageOf(2);
    std::memcpy(offRecord.channelGuid, offChannels[0].key, sizeof offRecord.channelGuid);
    QVERIFY(fx().db()->SetStorageInfo(DT_REQ_STORAGE_ADD, &offRecord, 1) >= 0);

    const QString utf8Path
        = fx().dataRoot() + QStringLiteral("/Aufnahmen/Kamera \u00e4\u00f6\u00fc \u5f55\u50cf");
    DT_STORAGE_INFO first = storageOf(1);
    DtText::set(first.recordPath, utf8Path);
    storeStorage(first);

    CRecordSet page;
    const CRAModel *model = page.model();
    QCOMPARE(columnTexts(model, Camera), (QStringList { "Cam 1", "Cam 2", "Off 1" }));
    QCOMPARE(columnTexts(model, RecordPath),
        (QStringList { utf8Path, storedPath(2, "rec"), storedPath(2, "rec") }));
    QCOMPARE(columnTexts(model, ArchivePath),
        (QStringList { storedPath(1, "arc"), storedPath(2, "arc"), storedPath(2, "arc") }));
    QCOMPARE(
        columnTexts(model, Stream), (QStringList { "Main stream", "Sub stream", "Sub stream" }));
    QCOMPARE(columnTexts(model, Retention), (QStringList { "5 Day", "36 Hour", "36 Hour" }));
    const DT_STORAGE_INFO stored[] = { storageOf(1), storageOf(2), offRecord };
    for (int row = 0; row < 3; ++row) {
        QVERIFY(!model->item(row)->checked);
        QCOMPARE(bytesOf(&model->item(row)->info, 1), bytesOf(&stored[row], 1));
    }
    QCOMPARE(responder().seen().size(), 0);
}

// The rows are those that reading each camera's records on its own gives: in the cameras' order,
// not the order of the list of all records, without the record of a channel the page does not
// list, none for a camera without a record, each with every byte of its record.
void TestCRecordSet::rowsMatchTheReadsOfEachCamera_data()
{
    addRowsOfEachCamera(PageCameras::All);
}

void TestCRecordSet::rowsMatchTheReadsOfEachCamera()
{
    QFETCH(QString, camera);
    QFETCH(QStringList, names);
    const QList<Row> expected = shuffledRowsReadPerChannel(camera);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(namesOf(expected), names);

    CRecordSet page;
    QCOMPARE(pageRows(page.model()), expected);
}

void TestCRecordSet::unreadableChannelsGiveAnEmptyTable()
{
    QVERIFY(fx().failReads(QStringLiteral("channels")));
    CRecordSet page;
    QCOMPARE(page.model()->count(), 0);
    page.SelectSAllItem();
    page.ApplySItem();
    QCOMPARE(page.model()->count(), 0);
}

void TestCRecordSet::applyCopiesTheTemplateIntoChosenRows_data()
{
    QTest::addColumn<QString>("choice"); // "none", "all", "second", "cleared"
    QTest::addColumn<QString>("number"); // typed into the retention's number field
    QTest::addColumn<int>("unit"); // 0 day, 1 hour, 2 minute
    QTest::addColumn<int>("retention"); // what a chosen row takes; 0: it keeps its own
    QTest::newRow("Select All, 90 minutes") << "all"
                                            << "90" << 2 << 90;
    QTest::newRow("Select All, 2 days") << "all"
                                        << "2" << 0 << 2880;
    QTest::newRow("Select All, empty minutes") << "all"
                                               << "" << 2 << 0;
    QTest::newRow("Select All, 0 minutes") << "all"
                                           << "0" << 2 << 0;
    QTest::newRow("Select All, empty days") << "all"
                                            << "" << 0 << 0;
    QTest::newRow("second row, 36 hours") << "second"
                                          << "36" << 1 << 2160;
    QTest::newRow("no box on") << "none"
                               << "90" << 2 << 90;
    QTest::newRow("Select All, then Clear All") << "cleared"
                                                << "90" << 2 << 90;
}

// Paths and stream are copied into the chosen rows; the retention too, unless the template's is
// under one minute, when every row keeps its own.
void TestCRecordSet::applyCopiesTheTemplateIntoChosenRows()
{
    QFETCH(QString, choice);
    QFETCH(QString, number);
    QFETCH(int, unit);
    QFETCH(int, retention);
    CRecordSet page;
    CRAModel *model = page.model();
    QEditBox *editor = page.templateRow()->retentionEditor();
    editor->findChild<QComboBox *>()->setCurrentIndex(unit);
    editor->findChild<QLineEdit *>()->setText(number);
    page.templateRow()->streamEditor()->setCurrentIndex(2);
    if (choice == QLatin1String("all") || choice == QLatin1String("cleared"))
        QTest::mouseClick(buttonNamed(&page, QStringLiteral("Select All")), Qt::LeftButton);
    if (choice == QLatin1String("cleared"))
        QTest::mouseClick(buttonNamed(&page, QStringLiteral("Clear All")), Qt::LeftButton);
    if (choice == QLatin1String("second"))
        QVERIFY(model->setData(model->index(1, Apply), Qt::Checked, Qt::CheckStateRole));
    QTest::mouseClick(buttonNamed(&page, QStringLiteral("Apply")), Qt::LeftButton);

    const int storedRetention[] = { 7200, 2160 };
    const int storedStream[] = { 0, 1 };
    for (int row = 0; row < 2; ++row) {
        const RA_Camera_Info *info = model->item(row);
        const bool on
            = choice == QLatin1String("all") || (choice == QLatin1String("second") && row == 1);
        QCOMPARE(info->checked, on);
        QCOMPARE(info->recPath, on ? Orvane::defaultRecordPath() : storedPath(row + 1, "rec"));
        QCOMPARE(info->arcPath, on ? Orvane::defaultArchivePath() : storedPath(row + 1, "arc"));
        QCOMPARE(info->stream, on ? 2 : storedStream[row]);
        QCOMPARE(info->retention, on && retention > 0 ? retention : storedRetention[row]);
        QCOMPARE(model->data(model->index(row, Retention)).toString(),
            CRAModel::retentionText(info->retention));
    }
    QCOMPARE(responder().seen().size(), 0);
}

// The data root moved below a regular file once the database is open: neither default folder can
// be made, each path editor warns and stays empty, and Apply leaves every row's paths as they
// were while it copies the stream and retention.
void TestCRecordSet::uncreatableDefaultFolderIsNotApplied()
{
    const QString file = fx().dataRoot() + QStringLiteral("/plain-file");
    {
        QFile plain(file);
        QVERIFY(plain.open(QIODevice::WriteOnly));
    }
    const QByteArray previous = qgetenv(Orvane::DataRootVariable);
    qputenv(Orvane::DataRootVariable, (file + QStringLiteral("/root")).toUtf8());
    responder().pressButton(QStringLiteral("OK"));
    responder().pressButton(QStringLiteral("OK"));
    std::unique_ptr<CRecordSet> page = std::make_unique<CRecordSet>();
    qputenv(Orvane::DataRootVariable, previous);
    QCOMPARE(responder().seen().size(), 2);
    for (const auto &seen : responder().seen())
        QCOMPARE(seen.text, PermissionWarning);
    QCOMPARE(page->templateRow()->recordPathEditor()->text(), QString());
    QCOMPARE(page->templateRow()->archivePathEditor()->text(), QString());

    page->templateRow()->retentionEditor()->setText(QStringLiteral("90"));
    page->templateRow()->streamEditor()->setCurrentIndex(1);
    page->SelectSAllItem();
    page->ApplySItem();
    QCOMPARE(page->model()->count(), 2);
    for (int row = 0; row < 2; ++row) {
        const RA_Camera_Info *info = page->model()->item(row);
        QCOMPARE(info->recPath, storedPath(row + 1, "rec"));
        QCOMPARE(info->arcPath, storedPath(row + 1, "arc"));
        QCOMPARE(info->stream, 1);
        QCOMPARE(info->retention, 90);
    }
    QCOMPARE(responder().seen().size(), 2);
}

void TestCRecordSet::overlongPathIsRefusedWhereItEnters_data()
{
    QTest::addColumn<bool>(
        "cell"); // typed into a row's cell editor, else applied from the template
    QTest::addColumn<int>("bytes");
    QTest::newRow("template, 255 bytes") << false << 255;
    QTest::newRow("template, 256 bytes") << false << 256;
    QTest::newRow("template, 300 bytes") << false << 300;
    QTest::newRow("cell, 255 bytes") << true << 255;
    QTest::newRow("cell, 256 bytes") << true << 256;
    QTest::newRow("cell, 300 bytes") << true << 300;
}

// A path that does not fit the record's 256-byte field whole is refused with a warning and the
// row keeps its earlier path: a cut path would name another folder.
void TestCRecordSet::overlongPathIsRefusedWhereItEnters()
{
    QFETCH(bool, cell);
    QFETCH(int, bytes);
    const bool fits = bytes <= 255;
    const QString path = pathOfBytes(bytes);
    QCOMPARE(path.toUtf8().size(), bytes);
    QVERIFY(path.size() < 255);
    CRecordSet page;
    CRAModel *model = page.model();
    if (!fits)
        responder().pressButton(QStringLiteral("OK"));
    if (cell) {
        const QModelIndex index = model->index(1, ArchivePath);
        QAbstractItemDelegate *delegate = page.cameraTable()->itemDelegate();
        std::unique_ptr<QPathEditButton> editor = openCellEditor<QPathEditButton>(*delegate, index);
        QVERIFY(editor);
        QCOMPARE(editor->text(), storedPath(2, "arc"));
        editor->setText(path);
        QCOMPARE(editor->text(), path);
        delegate->setModelData(editor.get(), model, index);
        QCOMPARE(model->item(1)->arcPath, fits ? path : storedPath(2, "arc"));
        QCOMPARE(model->item(0)->arcPath, storedPath(1, "arc"));
    } else {
        page.templateRow()->archivePathEditor()->setText(path);
        QCOMPARE(page.templateRow()->archivePathEditor()->text(), path);
        page.SelectSAllItem();
        page.ApplySItem();
        for (int row = 0; row < 2; ++row) {
            QCOMPARE(model->item(row)->arcPath, fits ? path : storedPath(row + 1, "arc"));
            QCOMPARE(model->item(row)->recPath, Orvane::defaultRecordPath());
        }
    }
    QCOMPARE(responder().seen().size(), fits ? 0 : 1);
    if (!fits)
        QCOMPARE(responder().seen().first().text, TooLongWarning);
}

// A retention typed into an open cell editor reaches the row when the view is disabled and
// enabled again, which is what the wizard's Finish does.
void TestCRecordSet::openCellEditorIsCommitted()
{
    CRecordSet page;
    page.resize(820, 460);
    page.show();
    QVERIFY(QTest::qWaitForWindowActive(&page));
    QTableView *view = page.cameraTable();
    const QModelIndex index = page.model()->index(0, Retention);
    view->setCurrentIndex(index);
    view->edit(index);
    auto *editor = qobject_cast<QEditBox *>(view->indexWidget(index));
    QVERIFY(editor);
    editor->findChild<QComboBox *>()->setCurrentIndex(2);
    auto *number = editor->findChild<QLineEdit *>();
    number->setFocus();
    number->selectAll();
    QTest::keyClicks(number, QStringLiteral("90"));
    view->setEnabled(false);
    view->setEnabled(true);
    QCOMPARE(page.model()->item(0)->retention, 90);
}

void TestCRecordSet::pageGoesWithAnOpenEditor_data()
{
    QTest::addColumn<int>("column");
    QTest::newRow("retention") << int(Retention);
    QTest::newRow("recording path") << int(RecordPath);
}

// The wizard's Back destroys the page while a cell editor may still hold the focus: the editor
// goes down with it cleanly (the sanitizer build checks the calls made on the way).
void TestCRecordSet::pageGoesWithAnOpenEditor()
{
    QFETCH(int, column);
    auto page = std::make_unique<CRecordSet>();
    page->resize(820, 460);
    page->show();
    QVERIFY(QTest::qWaitForWindowActive(page.get()));
    QTableView *view = page->cameraTable();
    const QModelIndex index = page->model()->index(1, column);
    view->setCurrentIndex(index);
    view->edit(index);
    QWidget *editor = view->indexWidget(index);
    QVERIFY(editor);
    QTRY_VERIFY(editor->isAncestorOf(QApplication::focusWidget()));
    page.reset();
    QCOMPARE(responder().seen().size(), 0);
}

void TestCRecordSet::screenshot()
{
    ConsoleStyle style;
    QVERIFY(style.isValid());
    DT_STORAGE_INFO first = storageOf(1);
    DtText::set(first.recordPath,
        fx().dataRoot() + QStringLiteral("/a rather long folder name/for the recordings"));
    storeStorage(first);
    CRecordSet page;
    page.resize(820, 460);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QVERIFY(saveScreenshot(&page, QStringLiteral("crecordset.png")));
}

ORVANE_TEST_MAIN(TestCRecordSet)
#include "tst_crecordset.moc"
