// libSkerrin.so itself, loaded and unloaded at run time by a program that does not link it: the
// style sheet and the translations resolve while the library is loaded and no longer after.

#include "testmain.h"

#include <QFile>
#include <QLibrary>
#include <QTest>
#include <QTranslator>

class TestSkerrinLibrary : public QObject
{
    Q_OBJECT

private slots:
    void treeLivesWithTheLibrary();
};

void TestSkerrinLibrary::treeLivesWithTheLibrary()
{
    const QString sheet = QStringLiteral(":/Resources/qss/stylesheet.css");
    const QString chinese = QStringLiteral(":/Resources/translation/zh_CN.qm");
    QVERIFY(!QFile::exists(sheet));

    QLibrary skerrin(QStringLiteral(SKERRIN_LIBRARY));
    QVERIFY2(skerrin.load(), qPrintable(skerrin.errorString()));
    // The wrappers and the class are exported (rcc's own functions are hidden); the names are the
    // Itanium C++ ones.
    QVERIFY(skerrin.resolve("_Z20skerrinInitResourcesv"));
    QVERIFY(skerrin.resolve("_Z23skerrinCleanupResourcesv"));
    QVERIFY(skerrin.resolve("_ZN7SkerrinC1Ev"));
    QVERIFY(!skerrin.resolve("_Z22qInitResources_skerrinv"));

    QFile file(sheet);
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    QVERIFY(file.readAll().contains("QTabBar::tab"));
    file.close();
    {
        // The translator reads the catalog in place: it must go before the library does.
        QTranslator translator;
        QVERIFY(translator.load(chinese));
        QVERIFY(!translator.isEmpty());
    }

    QVERIFY(skerrin.unload());
    QVERIFY(!QFile::exists(sheet));
    QTranslator translator;
    QVERIFY(!translator.load(chinese));
}

ORVANE_TEST_MAIN(TestSkerrinLibrary)
#include "tst_skerrinlibrary.moc"
