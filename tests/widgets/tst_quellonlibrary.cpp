// libQuellon.so itself, loaded and unloaded at run time by a program that does not link it: the
// image tree resolves while the library is loaded and no longer after it is unloaded.

#include "testmain.h"

#include <QFile>
#include <QLibrary>
#include <QPixmap>
#include <QTest>

class TestQuellonLibrary : public QObject
{
    Q_OBJECT

private slots:
    void treeLivesWithTheLibrary();
};

void TestQuellonLibrary::treeLivesWithTheLibrary()
{
    const QString thumb = QStringLiteral(":/Resources/drag-thumb.png");
    QVERIFY(!QFile::exists(thumb));

    QLibrary quellon(QStringLiteral(QUELLON_LIBRARY));
    QVERIFY2(quellon.load(), qPrintable(quellon.errorString()));
    // the wrapper is exported (rcc's own functions are hidden); its name is the Itanium C++ one
    QVERIFY(quellon.resolve("_Z20quellonInitResourcesv"));
    QVERIFY(!quellon.resolve("_Z27qInitResources_quellonimagesv"));
    QVERIFY(QFile::exists(thumb));
    QCOMPARE(QPixmap(thumb).size(), QSize(65, 12));

    QVERIFY(quellon.unload());
    QVERIFY(!QFile::exists(thumb));
}

ORVANE_TEST_MAIN(TestQuellonLibrary)
#include "tst_quellonlibrary.moc"
