// The display texts of a device record's codes, as the summary page, the properties dialog and the
// scan table show them.

#include "hardware/devicecodes.h"

#include "core/tarvexglobals.h"
#include "markingtranslator.h"
#include "testmain.h"

#include <QTranslator>

// A slot ending in _data fills the table for the slot of the same name, which then runs once for
// each row. Translators act on the whole application, so the tests that install one take it out
// again before the next test compares plain texts.
class TestDeviceCodes : public QObject
{
    Q_OBJECT
private slots:
    void driverNames_data();
    void driverNames();
    void deviceTypeNames_data();
    void deviceTypeNames();
    void onlyTheMakersOwnNameIsTranslated();
    void germanCatalogHoldsTheMakersName();
    void scanProtocols_data();
    void scanProtocols();
};

void TestDeviceCodes::driverNames_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("name");
    // The position in this array is the driver code: names[2] is HIKON, names[13] is Daltrex. A
    // name put in the middle would shift the expected text of every code after it.
    const char *names[] = { "UNKNOWN", "HUWEI", "HIKON", "DAHUA", "PANASONIC", "JINGYANG", "CNB",
        "CNBDOME", "CNBONVIF", "ZHONGYU", "NFDL", "BOSCH", "BESEEN", "Daltrex", "ONVIF" };
    // The upper bound has to match the 15 entries above, as a larger one would read past the
    // array.
    for (int code = 0; code <= 14; ++code)
        QTest::addRow("%d", code) << code << QString::fromLatin1(names[code]);
    // One past the last code, a negative code and a far larger one all fall back to the text of
    // code 0.
    QTest::newRow("15") << 15 << "UNKNOWN";
    QTest::newRow("-1") << -1 << "UNKNOWN";
    QTest::newRow("902") << 902 << "UNKNOWN";
}

void TestDeviceCodes::driverNames()
{
    QFETCH(int, code);
    QFETCH(QString, name);
    QCOMPARE(driverName(code), name);
}

void TestDeviceCodes::deviceTypeNames_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("name");
    QTest::newRow("DVR") << 101 << "DVR";
    QTest::newRow("NVR") << 102 << "NVR";
    QTest::newRow("HVR") << 106 << "HVR";
    QTest::newRow("XVR") << 107 << "XVR";
    QTest::newRow("IPC") << 201 << "IPC";
    QTest::newRow("FISHEYE") << 208 << "FISHEYE";
    // Types without a display text give an empty string, unlike driver codes, which fall back to
    // UNKNOWN.
    QTest::newRow("P2P IP camera") << 108 << "";
    QTest::newRow("P2P NVR") << 110 << "";
    QTest::newRow("local device") << 50 << "";
    QTest::newRow("recording server") << 902 << "";
    QTest::newRow("0") << 0 << "";
    QTest::newRow("-1") << -1 << "";
}

void TestDeviceCodes::deviceTypeNames()
{
    QFETCH(int, type);
    QFETCH(QString, name);
    QCOMPARE(deviceTypeName(type), name);
}

void TestDeviceCodes::onlyTheMakersOwnNameIsTranslated()
{
    // The marking translator puts brackets around texts looked up in the DeviceCodes context, so
    // brackets in a result show that the name went through translation.
    TestSupport::MarkingTranslator marking("DeviceCodes");
    QVERIFY(QCoreApplication::installTranslator(&marking));
    QCOMPARE(driverName(13), QStringLiteral("[Daltrex]"));
    QCOMPARE(driverName(14), QStringLiteral("ONVIF"));
    QCOMPARE(driverName(2), QStringLiteral("HIKON"));
    QCOMPARE(driverName(99), QStringLiteral("UNKNOWN"));
    QCOMPARE(deviceTypeName(201), QStringLiteral("IPC"));
    QCoreApplication::removeTranslator(&marking);
    // The plain name comes back at once, so the text has to be looked up on each call and not kept
    // from an earlier one.
    QCOMPARE(driverName(13), QStringLiteral("Daltrex"));
}

void TestDeviceCodes::germanCatalogHoldsTheMakersName()
{
    // The console's German catalog of the hardware pages carries the name in the same context.
    QTranslator german;
    QVERIFY(german.load(
        QStringLiteral("o_de_DE"), Tarvex::programFile(QStringLiteral("/translation/Management"))));
    const QString translated = german.translate("DeviceCodes", "Daltrex");
    // A catalog returns an empty string for an entry it lacks, so this tells a missing entry from
    // a translated one.
    QVERIFY(!translated.isEmpty());
    QVERIFY(QCoreApplication::installTranslator(&german));
    QCOMPARE(driverName(13), translated);
    QCOMPARE(driverName(14), QStringLiteral("ONVIF"));
    QCoreApplication::removeTranslator(&german);
}

void TestDeviceCodes::scanProtocols_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("name");
    QTest::newRow("own") << 13 << "Private";
    QTest::newRow("ONVIF") << 14 << "onvif";
    QTest::newRow("any") << 0 << "";
    QTest::newRow("other") << 3 << "";
}

void TestDeviceCodes::scanProtocols()
{
    QFETCH(int, code);
    QFETCH(QString, name);
    QCOMPARE(scanProtocolName(code), name);
    // The way back works only for codes with a name: 13 gives Private and Private gives 13, while
    // 0 and 3 both give an empty name, which maps to -1.
    QCOMPARE(scanProtocolCode(name), name.isEmpty() ? -1 : code);
    // The lookup is case-sensitive, so PRIVATE is not found.
    QCOMPARE(scanProtocolCode(name.toUpper()), -1);
    if (name.isEmpty())
        return;
    // Translated in the one context that both pages read, so they agree in every language.
    TestSupport::MarkingTranslator marking("DeviceCodes");
    QVERIFY(QCoreApplication::installTranslator(&marking));
    // Both directions run under the same translator, because the marked text can be found again
    // only while it is installed. The results are compared after the removal, since a failing
    // comparison leaves the function at once.
    const QString marked = scanProtocolName(code);
    const int back = scanProtocolCode(marked);
    QCoreApplication::removeTranslator(&marking);
    QCOMPARE(marked, QStringLiteral("[%1]").arg(name));
    QCOMPARE(back, code);
    QTranslator german;
    QVERIFY(german.load(
        QStringLiteral("o_de_DE"), Tarvex::programFile(QStringLiteral("/translation/Management"))));
    QVERIFY(!german.translate("DeviceCodes", name.toLatin1().constData()).isEmpty());
}

ORVANE_TEST_MAIN(TestDeviceCodes)
#include "tst_devicecodes.moc"
