// libSkerrin's translation catalogs as the client installs them from ":/Resources/translation/":
// ours (zh_CN.qm, en_US.qm) and Qt's own Chinese texts (qt_zh_CN.qm), which must load from the
// tree alone; and the sources: every text of a context the client translates has its Chinese
// entry.

#include "skerrin.h"
#include "testmain.h"
#include "tsmessages.h"

#include <QDataStream>
#include <QFile>
#include <QSet>
#include <QTest>
#include <QTranslator>

namespace {

const QString Folder = QStringLiteral(":/Resources/translation/");

// The client's classes and the widget library's whose texts the catalogs translate.
const QSet<QString> TranslatedContexts = {
    QStringLiteral("AlarmModel"),
    QStringLiteral("Calendar"),
    QStringLiteral("CalendarPicker"),
    QStringLiteral("CarouselItemDelegate"),
    QStringLiteral("CarouselItemModel"),
    QStringLiteral("ConfigPageGeneral"),
    QStringLiteral("DetailInfoDialog"),
    QStringLiteral("ExportModel"),
    QStringLiteral("ExportVideoDialog"),
    QStringLiteral("ImageWnd"),
    QStringLiteral("ImageWndProperty"),
    QStringLiteral("ItemDelegate"),
    QStringLiteral("LanguageMgr"),
    QStringLiteral("LayoutItem"),
    QStringLiteral("LoginDlg"),
    QStringLiteral("LoopPlayProperty"),
    QStringLiteral("LoopPlayWnd"),
    QStringLiteral("LoopPlayWndSettingDlg"),
    QStringLiteral("LoopPlayWndToolBar"),
    QStringLiteral("MainWindow"),
    QStringLiteral("PvExportListPage"),
    QStringLiteral("Zentaro"),
    QStringLiteral("Fennick"),
    QStringLiteral("PvParamSettingPage"),
    QStringLiteral("PvToolBar"),
    QStringLiteral("PvToolBarAdmin"),
    QStringLiteral("PvToolBarLive"),
    QStringLiteral("PvToolBarRecorded"),
    QStringLiteral("PvViewSetupPage"),
    QStringLiteral("NotifyWidget"),
    QStringLiteral("PagePannel"),
    QStringLiteral("Pelvano"),
    QStringLiteral("PageTimeLineBar"),
    QStringLiteral("PlayPage"),
    QStringLiteral("PlayView"),
    QStringLiteral("QObject"),
    QStringLiteral("SummaryListModel"),
    QStringLiteral("SummaryModel"),
    QStringLiteral("TimeLine"),
    QStringLiteral("ToolBoxItemHead"),
    QStringLiteral("TwoCalendarPicker"),
    QStringLiteral("VideoWnd"),
    QStringLiteral("VideoWndProperty"),
    QStringLiteral("VideoWndTitleBar"),
    QStringLiteral("VideoWndToolBar"),
    QStringLiteral("ViewGroupListModel"),
    QStringLiteral("ViewGroupModel"),
    QStringLiteral("ViewSetupLeftBar"),
    QStringLiteral("WebWnd"),
    QStringLiteral("WebWndInputDlg"),
    QStringLiteral("WebWndProperty"),
    QStringLiteral("ZoomButton"),
};

// The tags of a compiled catalog's blocks (after the 16-byte magic: tag, big-endian length,
// data), so a test can see what lrelease wrote.
QList<int> blockTags(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    QList<int> tags;
    int at = 16;
    while (at + 5 <= bytes.size()) {
        const int tag = quint8(bytes.at(at));
        const quint32 length = (quint32(quint8(bytes.at(at + 1))) << 24)
            | (quint32(quint8(bytes.at(at + 2))) << 16) | (quint32(quint8(bytes.at(at + 3))) << 8)
            | quint32(quint8(bytes.at(at + 4)));
        tags << tag;
        at += 5 + int(length);
    }
    return tags;
}

} // namespace

class TestSkerrinTranslations : public QObject
{
    Q_OBJECT

    // Read only by path, the tree needs the library loaded: holding a Skerrin links it, as the
    // client's logic library does.
    const Skerrin m_library;

private slots:
    void catalogsLoadFromTheTree_data();
    void catalogsLoadFromTheTree();
    void chineseTranslatesOurTexts();
    void englishFallsBackToTheSource();
    void qtChineseNeedsNothingBeside();
    void everyTranslatedContextHasItsChinese();
};

void TestSkerrinTranslations::catalogsLoadFromTheTree_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("language");
    QTest::newRow("ours, Chinese") << "zh_CN.qm"
                                   << "zh_CN";
    QTest::newRow("ours, English") << "en_US.qm"
                                   << "en_US";
    QTest::newRow("Qt's, Chinese") << "qt_zh_CN.qm"
                                   << "zh_CN";
}

void TestSkerrinTranslations::catalogsLoadFromTheTree()
{
    QFETCH(QString, file);
    QFETCH(QString, language);
    QTranslator translator;
    QVERIFY(translator.load(Folder + file));
    QCOMPARE(translator.language(), language);
    QVERIFY(!translator.isEmpty());
}

void TestSkerrinTranslations::chineseTranslatesOurTexts()
{
    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral("zh_CN"), Folder));
    QVERIFY(QCoreApplication::installTranslator(&translator));
    const QString zoomIn = QCoreApplication::translate("ZoomButton", "Zoom in");
    QCoreApplication::removeTranslator(&translator);
    QVERIFY(!zoomIn.isEmpty());
    QVERIFY(zoomIn != QLatin1String("Zoom in"));
    // The tab widget's texts stay as they are.
    QVERIFY(translator.translate("TabWidget", "New Tab").isEmpty());
}

// English is the source language: the catalog installs and every text shows as written. It
// carries English plural rules (lrelease writes them for the language), so "%n" texts get
// their singular and plural forms.
void TestSkerrinTranslations::englishFallsBackToTheSource()
{
    constexpr int NumerusRules = 0x88;
    QVERIFY(blockTags(Folder + QStringLiteral("en_US.qm")).contains(NumerusRules));
    QTranslator translator;
    QVERIFY(translator.load(Folder + QStringLiteral("en_US.qm")));
    QVERIFY(QCoreApplication::installTranslator(&translator));
    const QString zoomIn = QCoreApplication::translate("ZoomButton", "Zoom in");
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(zoomIn, QStringLiteral("Zoom in"));
}

// Debian's qt_zh_CN.qm only names other catalogs; ours carries Qt's texts itself, so it
// translates with nothing beside it in the tree.
void TestSkerrinTranslations::qtChineseNeedsNothingBeside()
{
    QTranslator translator;
    QVERIFY(translator.load(Folder + QStringLiteral("qt_zh_CN.qm")));
    constexpr int Dependencies = 0x96;
    QVERIFY(!blockTags(Folder + QStringLiteral("qt_zh_CN.qm")).contains(Dependencies));
    const QString ok = translator.translate("QPlatformTheme", "OK");
    QVERIFY(!ok.isEmpty());
    QVERIFY(ok != QLatin1String("OK"));
    QVERIFY(!translator.translate("QPlatformTheme", "Cancel").isEmpty());
}

// As lupdate collects them, both sources hold the same texts; the Chinese one translates every
// text of a context the client translates. The tab widget, the tab bar and the alarm page keep
// their texts untranslated: their contexts are not in the list.
void TestSkerrinTranslations::everyTranslatedContextHasItsChinese()
{
    const QString sources = QStringLiteral(ORVANE_MONITOR_TRANSLATION_SOURCES);
    const auto english = TestSupport::tsMessages(sources + QStringLiteral("/en_US.ts"));
    const auto chinese = TestSupport::tsMessages(sources + QStringLiteral("/zh_CN.ts"));
    QVERIFY(!chinese.isEmpty());
    QCOMPARE(chinese.keys(), english.keys());
    int checked = 0;
    for (auto it = chinese.cbegin(); it != chinese.cend(); ++it) {
        if (!TranslatedContexts.contains(it.key().first))
            continue;
        ++checked;
        QVERIFY2(it.value(), qPrintable(it.key().first + QStringLiteral(": ") + it.key().second));
    }
    QVERIFY(checked > 0);
}

ORVANE_TEST_MAIN(TestSkerrinTranslations)
#include "tst_skerrintranslations.moc"
