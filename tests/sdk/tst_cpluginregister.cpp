/*
 * Checks how the SDK's exports map a (vendor, type) pair to a loaded module, using test doubles
 * that count calls and can refuse a file. Registering a pair loads its file, or shares the module
 * if the file is already known, and gives each load attempt the next id, counted from 1999999
 * across access and display modules together. Look-ups then return that id, a fall-back's id, or
 * 0. The SDK is started and the doubles are reset around each test and data row, so the literal
 * ids and call counts depend on the exact order of registrations within one test.
 */
#include "cclientsdk.h"

#include "brisaro.h"
#include "mariskmodules.h"
#include "plevanemodules.h"
#include "tracerecorder.h"

#include "testmain.h"

#include <QObject>

#include <atomic>
#include <thread>
#include <vector>

using namespace ClientSDK;

namespace {

// The access-module table of the console, in its order of registration.
struct Registration
{
    // The pair is the look-up key; 0 in a registered pair also serves as a fall-back for values
    // that have no pair of their own.
    int vendor;
    int type;
    // Must be the bare file name in exact case, since a path or another spelling is refused.
    const char *file;
};
// Ten pairs over six files. The order fixes the ids: the first row of each new file draws the next
// one, so Xandrel gets 1999999 and Rindlewood 2000004. Neither (13, 0) nor (0, 0) is here, so a
// pair not yet registered finds 0.
const Registration kConsoleTable[] = {
    { 13, 902, "Xandrel.dll" },
    { 13, 50, "Wendrake.dll" },
    { 14, 201, "Umbrel.dll" },
    { 13, 201, "Tolvik.dll" },
    { 13, 101, "Tolvik.dll" },
    { 13, 208, "Tolvik.dll" },
    { 13, 102, "Sarnath.dll" },
    { 13, 106, "Sarnath.dll" },
    { 13, 108, "Rindlewood.dll" },
    { 13, 110, "Rindlewood.dll" },
};

} // namespace

class TestCPluginRegister : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void registration_data();
    void registration();
    void logLines();
    void unregisterAndParameterExportsAnswerMinusOne();
    void nothingWorksBeforeTheStart();
    void cleanupUnregistersEachAccessModuleOnce();
    void lookUpsWhileRegistering();
};

// Qt Test calls this before each data row as well, so refusals and counts from one row cannot
// reach the next.
void TestCPluginRegister::init()
{
    MariskTest_Reset();
    PlevaneTest_Reset();
    QCOMPARE(DtInitClientSDK(), 1);
}

void TestCPluginRegister::cleanup()
{
    // Runs zero times when the test has already stopped the SDK itself.
    while (CClientSdk::instance().IsStarted())
        BrisaroCleanup();
    // Comes after the stop, because stopping unregisters modules and those calls are counted too.
    MariskTest_Reset();
    PlevaneTest_Reset();
}

// Steps, each with its expected result:
//   "A vendor type file =result"  DtSdkRegisterMariskPlugin ("-" as file: null)
//   "D vendor type file =result"  DtSdkRegisterPlevanePlugin
//   "UA vendor type" / "UD vendor type"  unregister an access / display pair
//   "FA vendor type =id" / "FD vendor type =id"  look-up of the module id
//   "refuse file"  the outside layers refuse that (known) file
void TestCPluginRegister::registration_data()
{
    QTest::addColumn<QStringList>("steps");
    // Load attempts, not successes: a refused file counts as well.
    QTest::addColumn<int>("mariskLoads");
    QTest::addColumn<int>("plevaneLoads");

    QTest::newRow("one file for two pairs") << QStringList { "A 13 201 Tolvik.dll =1",
        "A 13 101 Tolvik.dll =1", "FA 13 201 =1999999", "FA 13 101 =1999999" }
                                            << 1 << 0;
    QTest::newRow("pair taken") << QStringList { "A 13 201 Tolvik.dll =1",
        "A 13 201 Sarnath.dll =-1", "FA 13 201 =1999999" }
                                << 1 << 0;
    // Umbrel draws 1999999 and fails, so Tolvik gets 2000000; the failed pair is not kept and
    // finds 0.
    QTest::newRow("refused file uses up its id") << QStringList { "refuse Umbrel.dll",
        "A 14 201 Umbrel.dll =-1", "A 13 201 Tolvik.dll =1", "FA 13 201 =2000000", "FA 14 201 =0" }
                                                 << 2 << 0;
    // Each refused name still costs an id, whichever kind of module it was for: three access names
    // and one display name use 1999999 to 2000002, which leaves 2000003 for Tolvik.
    QTest::newRow("unknown and non-bare names are refused") << QStringList {
        "A 13 201 Evil.dll =-1", "A 13 202 /tmp/Tolvik.dll =-1", "A 13 203 tolvik.dll =-1",
        "D 0 0 Jessamor.so =-1", "A 13 201 Tolvik.dll =1", "FA 13 201 =2000003"
    } << 4 << 1;
    QTest::newRow("null file takes no id") << QStringList { "A 13 201 - =-1", "D 0 0 - =-1",
        "A 13 201 Tolvik.dll =1", "FA 13 201 =1999999" }
                                           << 1 << 0;
    // The exact pair wins, then (vendor, 0), then (0, 0): (13, 999) ends at Tolvik and (14, 999)
    // at Sarnath. Display look-ups do not see access pairs.
    QTest::newRow("fall-back look-up")
        << QStringList { "A 13 0 Tolvik.dll =1", "A 0 0 Sarnath.dll =1", "A 13 201 Xandrel.dll =1",
               "FA 13 201 =2000001", "FA 13 999 =1999999", "FA 14 999 =2000000", "FD 13 201 =0" }
        << 3 << 0;
    QTest::newRow("nothing to fall back to")
        << QStringList { "A 13 201 Tolvik.dll =1", "FA 13 999 =0", "FA 14 201 =0" } << 1 << 0;
    // Module 1999999 stays loaded for (13, 101), yet registering Tolvik for (13, 207) after the
    // unregistration loads it again under a new id, so two modules of one file exist side by side.
    QTest::newRow("unregistering keeps the other pairs of a module") << QStringList {
        "A 13 201 Tolvik.dll =1", "A 13 101 Tolvik.dll =1", "UA 13 201", "FA 13 101 =1999999",
        "FA 13 201 =0", "A 13 207 Tolvik.dll =1", "FA 13 207 =2000000", "FA 13 101 =1999999"
    } << 2 << 0;
    // The second UA finds no pair and does no harm. The module went with its last pair, so
    // registering again is a new load with a new id.
    QTest::newRow("unregistered pair may register again") << QStringList { "A 13 201 Tolvik.dll =1",
        "UA 13 201", "UA 13 201", "A 13 201 Tolvik.dll =1", "FA 13 201 =2000000" }
                                                          << 2 << 0;
    // (5, 5) falls back to (0, 0), as access look-ups do, but (0, 0) on the access side stays
    // empty.
    QTest::newRow("display pairs of the monitor client share one load")
        << QStringList { "D 0 0 Jessamor.dll =1", "D 0 1 Jessamor.dll =1", "FD 0 1 =1999999",
               "FD 5 5 =1999999", "FA 0 0 =0" }
        << 0 << 1;
    // The display pair takes over the id of the access module that already has this file, so the
    // display layer is not asked to load it.
    QTest::newRow("display pair of an access file loads nothing")
        << QStringList { "A 13 201 Tolvik.dll =1", "D 0 0 Tolvik.dll =1", "FD 0 0 =1999999" } << 1
        << 0;
    QTest::newRow("display module refused, then unregistered pair")
        << QStringList { "refuse Jessamor.dll", "D 0 0 Jessamor.dll =-1", "FD 0 0 =0" } << 0 << 1;
    QTest::newRow("unregistering a display pair") << QStringList { "D 0 0 Jessamor.dll =1",
        "UD 0 0", "FD 0 0 =0", "D 0 0 Jessamor.dll =1", "FD 0 0 =2000000" }
                                                  << 0 << 2;
}

void TestCPluginRegister::registration()
{
    QFETCH(QStringList, steps);
    QFETCH(int, mariskLoads);
    QFETCH(int, plevaneLoads);

    for (const QString &step : steps) {
        const QStringList words = step.split(u' ');
        const QString verb = words[0];
        // Both layers are told, so a row need not say which kind of module the file belongs to.
        if (verb == QLatin1String("refuse")) {
            MariskTest_RefuseModule(qPrintable(words[1]));
            PlevaneTest_RefuseModule(qPrintable(words[1]));
            continue;
        }
        const int vendor = words[1].toInt();
        const int type = words[2].toInt();
        int got = 0;
        int expected = 0;
        if (verb == QLatin1String("A") || verb == QLatin1String("D")) {
            const QByteArray file = words[3].toUtf8();
            // The pointer refers to the bytes of `file`, which must stay alive until the register
            // call below returns.
            const char *name = file == "-" ? nullptr : file.constData();
            got = verb == QLatin1String("A") ? DtSdkRegisterMariskPlugin(vendor, type, name)
                                             : DtSdkRegisterPlevanePlugin(vendor, type, name);
            expected = words[4].mid(1).toInt();
        } else if (verb.startsWith(u'U')) {
            got = verb == QLatin1String("UA") ? DtSdkUnRegisterMariskPlugin(vendor, type)
                                              : DtSdkUnRegisterPlevanePlugin(vendor, type);
            // Unregistering answers -1 whether or not the pair existed, so these steps carry no
            // result; a later look-up shows the effect.
            expected = -1;
        } else {
            got = verb == QLatin1String("FA")
                ? CClientSdk::instance().FindMariskPlugin(vendor, type)
                : CClientSdk::instance().FindPlevanePlugin(vendor, type);
            expected = words[3].mid(1).toInt();
        }
        QVERIFY2(got == expected, qPrintable(step + QStringLiteral(" gave %1").arg(got)));
    }
    QCOMPARE(MariskTest_CallCount("RegisterMariskLibrary"), mariskLoads);
    QCOMPARE(PlevaneTest_CallCount("RegisterPlevaneLibrary"), plevaneLoads);
}

// Ids advance over both kinds of module: Tolvik 1999999, Umbrel 2000000, Jessamor 2000001.
// Successes are logged at level 700, refusals at 300.
void TestCPluginRegister::logLines()
{
    TraceRecorder traces;
    MariskTest_RefuseModule("Umbrel.dll");
    PlevaneTest_RefuseModule("Jessamor.dll");
    DtSdkRegisterMariskPlugin(13, 201, "Tolvik.dll");
    DtSdkRegisterMariskPlugin(13, 101, "Tolvik.dll"); // known file: no line
    DtSdkRegisterMariskPlugin(14, 201, "Umbrel.dll");
    DtSdkRegisterPlevanePlugin(0, 0, "Jessamor.dll");

    QStringList lines;
    for (const TraceLine &line : traces.lines()) {
        QVERIFY(line.stream == TraceStream::Log);
        lines.append(
            QStringLiteral("%1|%2|%3")
                .arg(line.level)
                .arg(QString::fromStdString(line.function), QString::fromStdString(line.text)));
    }
    QCOMPARE(lines,
        QStringList({ "700|ClientSDK::CPluginImplement::RegisterMariskPlugin|"
                      "Succeed to Register Marisk Plugin ID=1999999, File=Tolvik.dll\n",
            "300|ClientSDK::CPluginImplement::RegisterMariskPlugin|"
            "Cannot Register Marisk Plugin ID=2000000, File=Umbrel.dll\n",
            "300|ClientSDK::CPluginImplement::RegisterPlevanePlugin|"
            "Cannot Register Plevane Plugin ID=2000001, File=Jessamor.dll\n" }));

    traces.clear();
    // Lifts the refusal of Jessamor, so that the next registration succeeds.
    PlevaneTest_Reset();
    DtSdkRegisterPlevanePlugin(0, 0, "Jessamor.dll");
    QVERIFY2(traces.lines().empty(), "a display module's success wrote a line");
}

void TestCPluginRegister::unregisterAndParameterExportsAnswerMinusOne()
{
    DtSdkRegisterMariskPlugin(13, 201, "Tolvik.dll");
    DtSdkRegisterPlevanePlugin(0, 0, "Jessamor.dll");

    QCOMPARE(DtSdkSetMariskPluginParam("Tolvik.dll", 5, 6), -1);
    int p1 = 0;
    int p2 = 0;
    QCOMPARE(MariskTest_ModuleParam(1999999, &p1, &p2), 0);
    QCOMPARE(p1, 5); // it did its work
    QCOMPARE(p2, 6);
    // Neither a file that is not loaded nor a null name reaches a module, so the call count below
    // stays at 1.
    QCOMPARE(DtSdkSetMariskPluginParam("Sarnath.dll", 1, 2), -1);
    QCOMPARE(DtSdkSetMariskPluginParam(nullptr, 1, 2), -1);
    QCOMPARE(MariskTest_CallCount("DtSetMariskParam"), 1);

    QCOMPARE(DtSdkUnRegisterMariskPlugin(13, 201), -1);
    QCOMPARE(CClientSdk::instance().FindMariskPlugin(13, 201), 0);
    // (13, 201) was the module's last pair, so removing it also unregisters the module.
    QCOMPARE(MariskTest_UnRegisterCount(1999999), 1);
    QCOMPARE(DtSdkUnRegisterPlevanePlugin(0, 0), -1);
    QCOMPARE(CClientSdk::instance().FindPlevanePlugin(0, 0), 0);
    QCOMPARE(DtSdkUnRegisterMariskPlugin(13, 201), -1);
}

void TestCPluginRegister::nothingWorksBeforeTheStart()
{
    // Undoes the start made by init(); the resets follow it so that the zero counts below cover
    // only the refused calls.
    BrisaroCleanup();
    MariskTest_Reset();
    PlevaneTest_Reset();
    QCOMPARE(DtSdkRegisterMariskPlugin(13, 201, "Tolvik.dll"), -1);
    QCOMPARE(DtSdkRegisterPlevanePlugin(0, 0, "Jessamor.dll"), -1);
    QCOMPARE(DtSdkUnRegisterMariskPlugin(13, 201), -1);
    QCOMPARE(DtSdkUnRegisterPlevanePlugin(0, 0), -1);
    QCOMPARE(DtSdkSetMariskPluginParam("Tolvik.dll", 1, 2), -1);
    QCOMPARE(MariskTest_CallCount("RegisterMariskLibrary"), 0);
    QCOMPARE(PlevaneTest_CallCount("RegisterPlevaneLibrary"), 0);
}

void TestCPluginRegister::cleanupUnregistersEachAccessModuleOnce()
{
    MariskTest_RefuseModule("Umbrel.dll");
    for (const Registration &row : kConsoleTable)
        DtSdkRegisterMariskPlugin(row.vendor, row.type, row.file);
    DtSdkRegisterPlevanePlugin(0, 0, "Jessamor.dll");
    // Gives Tolvik a display pair on top of its access pairs; the clean-up must still unregister
    // the module just once.
    DtSdkRegisterPlevanePlugin(0, 1, "Tolvik.dll");
    DtSdkUnRegisterMariskPlugin(13, 201); // Tolvik stays for (13, 101) and (13, 208)
    // Loaded: Xandrel 1999999, Wendrake 2000000, Tolvik 2000002, Sarnath 2000003,
    // Rindlewood 2000004; refused: Umbrel 2000001; display: Jessamor 2000005.
    QCOMPARE(MariskTest_CallCount("RegisterMariskLibrary"), 6);
    QCOMPARE(MariskTest_CallCount("UnRegisterMariskLibrary"), 1);
    // A refused module is unregistered straight away, and this is the one call counted so far; the
    // clean-up must not repeat it.
    QCOMPARE(MariskTest_UnRegisterCount(2000001), 1);

    BrisaroCleanup();
    for (int id : { 1999999, 2000000, 2000001, 2000002, 2000003, 2000004 })
        QVERIFY2(MariskTest_UnRegisterCount(id) == 1, qPrintable(QString::number(id)));
    // The display module must not be handed to the access layer's unregister call.
    QCOMPARE(MariskTest_UnRegisterCount(2000005), 0);
    // One call for the refused Umbrel and five for the modules that were still loaded.
    QCOMPARE(MariskTest_CallCount("UnRegisterMariskLibrary"), 6);
}

void TestCPluginRegister::lookUpsWhileRegistering()
{
    // Look-ups see a pair either not yet registered (its fall-back) or with its final id.
    std::atomic<bool> done { false };
    // Threads count mismatches here instead of using QCOMPARE, which would return from the
    // function early and leave threads unjoined.
    std::atomic<int> wrong { 0 };
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t) {
        readers.emplace_back([&] {
            while (!done) {
                for (const Registration &row : kConsoleTable) {
                    const int id = CClientSdk::instance().FindMariskPlugin(row.vendor, row.type);
                    // Six files give ids 1999999 to 2000004; anything else but 0 would be a
                    // half-written or foreign entry.
                    if (id != 0 && (id < 1999999 || id > 2000004))
                        ++wrong;
                }
            }
        });
    }
    for (const Registration &row : kConsoleTable) {
        // No file is refused in this test, so all ten rows must answer 1, with the readers running
        // meanwhile.
        if (DtSdkRegisterMariskPlugin(row.vendor, row.type, row.file) != 1)
            ++wrong;
    }
    // Ends the readers' loops; without it the joins would wait for ever.
    done = true;
    for (std::thread &reader : readers)
        reader.join();
    QCOMPARE(wrong.load(), 0);
    // Tolvik is the fourth file in the table, hence 1999999 + 3, and its third pair shares that
    // id.
    QCOMPARE(CClientSdk::instance().FindMariskPlugin(13, 208), 2000002);
}

ORVANE_TEST_MAIN(TestCPluginRegister)
#include "tst_cpluginregister.moc"
