/*
 * Tests the language settings dialog in a scratch working directory: which .qm files become
 * entries of its box, which entry the stored code selects, and what accepting a language stores
 * and requests. The cases write their translation files, and a code where they need one, before
 * they construct the dialog, as they check the box straight after that. The two OK cases call
 * setLanguage() inside a running event loop with the answer to its question already planned, and
 * tell a restart from none by the loop's exit code, 773 or 1.
 */
#include "core/cinfoset.h"
#include "modalresponder.h"
#include "testmain.h"

#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

namespace {

// These are in no sorted order, while the box is expected in file name order: m_af_ZA.qm, near the
// end here, gives the first entry, "Dutch".
const QStringList AllFiles { "m_en_US.qm", "m_zh_CN.qm", "m_zh_HK.qm", "m_ru_RU.qm", "m_ko_KR.qm",
    "m_pl_PL.qm", "m_fr_FR.qm", "m_ja_JP.qm", "m_es_ES.qm", "m_pt_PTe.qm", "m_it_IT.qm",
    "m_he_IL.qm", "m_tr_TR.qm", "m_bg_BG.qm", "m_fa_IR.qm", "m_de_DE.qm", "m_af_ZA.qm",
    "m_uk_UA.qm" };

QStringList items(const QComboBox *box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

// After an exit(773) every new event loop would end at once; one run of the application's own
// loop clears that, as a restarted console starts afresh.
void clearExitRequest()
{
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}

} // namespace

// Qt Test runs init() and cleanup() around each data row as well, so no row sees the files or the
// stored code of another.
class TestCInfoSet : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void languageBox_data();
    void languageBox();
    void okThenCancelStoresOnly();
    void okThenOkRestarts();

private:
    void writeFiles(const QStringList &names);
    void writeCode(const QString &code);
    QString storedCode() const;

    std::unique_ptr<QTemporaryDir> m_work;
    QString m_folder;
    QString m_previousDir;
};

void TestCInfoSet::init()
{
    // A fresh working directory per case: TarvexConfig.ini is the working directory's.
    m_work = std::make_unique<QTemporaryDir>();
    QVERIFY(m_work->isValid());
    m_folder = m_work->filePath(QStringLiteral("translation"));
    QDir().mkpath(m_folder);
    m_previousDir = QDir::currentPath();
    QDir::setCurrent(m_work->path());
}

void TestCInfoSet::cleanup()
{
    // The directory is left before it is removed, as some systems refuse to delete a process's
    // current directory.
    QDir::setCurrent(m_previousDir);
    m_work.reset();
}

void TestCInfoSet::writeFiles(const QStringList &names)
{
    for (const QString &name : names) {
        QFile file(QDir(m_folder).filePath(name));
        // Opening for writing creates the file and nothing is put in it: the box is expected to
        // fill from file names alone.
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
}

void TestCInfoSet::writeCode(const QString &code)
{
    // The local QSettings writes its changes out when it is destroyed at the end of this function,
    // so the code is stored before the caller goes on.
    QSettings settings(QStringLiteral("TarvexConfig.ini"), QSettings::IniFormat);
    settings.setValue(QStringLiteral("Language/Language"), code);
}

QString TestCInfoSet::storedCode() const
{
    const QSettings settings(QStringLiteral("TarvexConfig.ini"), QSettings::IniFormat);
    return settings.value(QStringLiteral("Language/Language")).toString();
}

void TestCInfoSet::languageBox_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("code"); // "-": no entry
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("current"); // empty: no current item
    QTest::newRow("two, ordered by file name") << QStringList { "m_zh_CN.qm", "m_en_US.qm" } << "-"
                                               << QStringList { "English", "Chinese" } << QString();
    QStringList all = AllFiles;
    // None of these five may add an entry: four lack the m_ prefix, and m_xx_XX.qm has it but no
    // language name. So 23 files give 18 entries.
    all << "qt_de.qm"
        << "qtbase_de.qm"
        << "o_de_DE.qm"
        << "vw_de_DE.qm"
        << "m_xx_XX.qm";
    QStringList names { "Dutch", "Bulgaria", "German", "English", "Spanish", "Persian", "French",
        "Hebrew", "Italian", "Japanese", "Korean", "Polish", "Portuguese", "Russian", "Turkish",
        "Ukraine", "Chinese", "Chinese Traditional" };
    QTest::newRow("all and other files") << all << "zh_CN" << names << "Chinese";
    // A stored code with no matching entry leaves the box without a current item; it does not fall
    // back to the first one.
    QTest::newRow("unknown code") << QStringList { "m_de_DE.qm", "m_en_US.qm" } << "xx_XX"
                                  << QStringList { "German", "English" } << QString();
    QTest::newRow("code without its file")
        << QStringList { "m_en_US.qm" } << "de_DE" << QStringList { "English" } << QString();
}

void TestCInfoSet::languageBox()
{
    QFETCH(QStringList, files);
    QFETCH(QString, code);
    QFETCH(QStringList, expected);
    QFETCH(QString, current);
    writeFiles(files);
    if (code != QLatin1String("-"))
        writeCode(code);
    CInfoSet dialog(nullptr, m_folder);
    auto *box = dialog.findChild<QComboBox *>();
    QCOMPARE(items(box), expected);
    if (current.isEmpty())
        QCOMPARE(box->currentIndex(), -1);
    else
        QCOMPARE(box->currentText(), current);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Settings"));
}

void TestCInfoSet::okThenCancelStoresOnly()
{
    writeFiles({ "m_de_DE.qm", "m_en_US.qm" });
    writeCode(QStringLiteral("en_US"));
    CInfoSet dialog(nullptr, m_folder);
    dialog.show();
    dialog.findChild<QComboBox *>()->setCurrentText(QStringLiteral("German"));
    TestSupport::ModalResponder responder;
    responder.pressButton("Cancel");

    QEventLoop loop;
    // The zero timer delays setLanguage() until loop.exec() is running, so that a restart request
    // can end this loop with its code. The second timer ends the loop with 1 after two seconds,
    // which is the result when no restart was requested.
    QTimer::singleShot(0, &dialog, &CInfoSet::setLanguage);
    QTimer::singleShot(2000, &loop, [&loop] { loop.exit(1); });
    QCOMPARE(loop.exec(), 1); // not ended by a restart request
    QCOMPARE(storedCode(), QStringLiteral("de_DE"));
    QCOMPARE(responder.seen().size(), 1);
    QCOMPARE(responder.seen().first().text,
        QStringLiteral("The application must be restarted before the new language settings "
                       "are applied, Whether to restart?"));
    QVERIFY(!dialog.isVisible());
}

void TestCInfoSet::okThenOkRestarts()
{
    writeFiles({ "m_de_DE.qm", "m_en_US.qm" });
    CInfoSet dialog(nullptr, m_folder);
    dialog.show();
    dialog.findChild<QComboBox *>()->setCurrentText(QStringLiteral("German"));
    TestSupport::ModalResponder responder;
    responder.pressButton("Ok");

    QEventLoop loop;
    QTimer::singleShot(0, &dialog, &CInfoSet::setLanguage);
    QTimer::singleShot(5000, &loop, [&loop] { loop.exit(1); });
    // A result of 1 here would mean that the five seconds ran out without a restart request.
    QCOMPARE(loop.exec(), 773);
    QCOMPARE(storedCode(), QStringLiteral("de_DE"));
    clearExitRequest();
}

ORVANE_TEST_MAIN(TestCInfoSet)
#include "tst_cinfoset.moc"
