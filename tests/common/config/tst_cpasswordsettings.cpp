/*
 * Tests how CPasswordSettings seals passwords, stores them in an ini file and opens them again.
 * protect and reveal work on bare strings, while write and read go through a QSettings key, where
 * read also accepts plain values. The key file lies in a temporary data root that init makes anew
 * for each data row, so no row sees the key of another. The failure rows depend on order: a value
 * is sealed first, then spoilt or parted from its key, and then read while a MessageCapture
 * collects the warnings.
 */
#include "cpasswordsettings.h"

#include "tempdataroot.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace {

// Collects every Qt message while it lives.
class MessageCapture
{
public:
    // The list is static, so lines left by an earlier capture have to go first. A second capture
    // started while one lives would empty the first one's lines too.
    MessageCapture()
    {
        s_lines.clear();
        m_previous = qInstallMessageHandler(&MessageCapture::handle);
    }
    // Puts back the handler found at construction, so captures must end in the reverse order of
    // their start.
    ~MessageCapture() { qInstallMessageHandler(m_previous); }
    QString text() const { return s_lines.join(QLatin1Char('\n')); }

private:
    // Static because Qt takes a plain function pointer as handler. Messages are not passed on to
    // the previous handler, so they do not show in the test output during a capture.
    static void handle(QtMsgType, const QMessageLogContext &, const QString &message)
    {
        s_lines.append(message);
    }
    static inline QStringList s_lines;
    QtMessageHandler m_previous = nullptr;
};

// Gives an empty array when the file cannot be opened, so a caller must also check for something
// that has to be there.
QByteArray fileText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Permission bits of the file, including set-id and sticky bits. A failed stat gives 0, which
// cannot be mistaken for the expected 0600.
unsigned modeOf(const QString &path)
{
    // The struct keyword is needed because stat also names the function. The empty braces zero the
    // fields.
    struct stat info
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777u : 0u;
}

} // namespace

class TestPasswordSettings : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init and cleanup around each data row, not just around each test function, so
    // each row starts without a key file.
    void init()
    {
        m_root = std::make_unique<TestSupport::TempDataRoot>();
        QVERIFY(m_root->isValid());
    }
    void cleanup() { m_root.reset(); }

    void storedProtectedAndReadBack_data()
    {
        QTest::addColumn<QString>("password");
        QTest::newRow("ascii") << QStringLiteral("secret123");
        // Comma, semicolon, quotes and backslash have a meaning of their own in ini syntax, and
        // blanks around an unquoted value are dropped, so these rows would come back changed if
        // the text were stored carelessly.
        QTest::newRow("comma and equals") << QStringLiteral("a,b=c;d");
        QTest::newRow("quotes and backslash") << QStringLiteral("\"x\\y'z");
        QTest::newRow("blanks around") << QStringLiteral("  pass word  ");
        QTest::newRow("non-latin") << QStringLiteral("Pässwörd-密码");
        QTest::newRow("field width") << QString(63, QLatin1Char('p'));
    }
    void storedProtectedAndReadBack()
    {
        QFETCH(QString, password);
        const QString path = m_root->filePath(QStringLiteral("TarvexConfig.ini"));
        {
            // The inner block ends the life of this object, and its destructor writes the file.
            // Without that, the bytes read below could still lack the value.
            QSettings settings(path, QSettings::IniFormat);
            QVERIFY(CPasswordSettings::write(settings, QStringLiteral("/SERVER/PASS"), password));
        }
        const QByteArray onDisk = fileText(path);
        // Also proves that the file was written and could be read; on an empty array the negative
        // check after it would pass without testing anything.
        QVERIFY(onDisk.contains(CPasswordSettings::protectedPrefix().toLatin1()));
        QVERIFY(!onDisk.contains(password.toUtf8()));

        const QSettings reread(path, QSettings::IniFormat);
        QCOMPARE(CPasswordSettings::read(reread, QStringLiteral("/SERVER/PASS")), password);
    }

    // Each write seals with a fresh nonce: equal passwords do not give equal stored values.
    void equalPasswordsStoreDifferently()
    {
        const QString first = CPasswordSettings::protect(QStringLiteral("same"));
        const QString second = CPasswordSettings::protect(QStringLiteral("same"));
        QVERIFY(!first.isEmpty());
        QVERIFY(first != second);
        QCOMPARE(CPasswordSettings::reveal(first), QStringLiteral("same"));
        QCOMPARE(CPasswordSettings::reveal(second), QStringLiteral("same"));
    }

    // Values written by hand or by an older console are plain and keep working; also inside an
    // array such as DefaultUserInfo.
    void plainLegacyValuesAreRead_data()
    {
        QTest::addColumn<QByteArray>("iniLine");
        QTest::addColumn<QString>("expected");
        QTest::newRow("simple") << QByteArray("PASS=admin") << QStringLiteral("admin");
        QTest::newRow("quoted") << QByteArray("PASS=\"a b\"") << QStringLiteral("a b");
        // QSettings splits an unquoted comma into a list, here "a" and "b", so read has to join
        // the parts again to give "a,b".
        QTest::newRow("unquoted comma") << QByteArray("PASS=a,b") << QStringLiteral("a,b");
        QTest::newRow("empty") << QByteArray("PASS=") << QString();
    }
    void plainLegacyValuesAreRead()
    {
        QFETCH(QByteArray, iniLine);
        QFETCH(QString, expected);
        const QString path = m_root->filePath(QStringLiteral("legacy.ini"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Written as raw bytes, because QSettings would add its own quoting and escapes. mid(5)
        // cuts off "PASS=", so "PASS=a,b" gives the array entry "1\Password=a,b". Array entries
        // count from 1 in the file, which is index 0 for setArrayIndex.
        file.write("[SQL]\n" + iniLine + "\n[DefaultUserInfo]\n1\\Username=admin\n1\\Password="
            + iniLine.mid(5) + "\nsize=1\n");
        file.close();

        QSettings settings(path, QSettings::IniFormat);
        QCOMPARE(CPasswordSettings::read(settings, QStringLiteral("/SQL/PASS")), expected);
        QCOMPARE(settings.beginReadArray(QStringLiteral("DefaultUserInfo")), 1);
        settings.setArrayIndex(0);
        // Inside an open array the key is relative to the current entry, so read has to work with
        // the group the caller has set.
        QCOMPARE(CPasswordSettings::read(settings, QStringLiteral("Password")), expected);
        settings.endArray();
    }

    // "Empty" means "use the default" to every reader, so an empty password stays empty.
    void emptyPasswordStaysEmpty()
    {
        QSettings settings(m_root->filePath(QStringLiteral("c.ini")), QSettings::IniFormat);
        // Writing an empty password succeeds without sealing anything, which is why no key file
        // may exist afterwards.
        QVERIFY(CPasswordSettings::write(settings, QStringLiteral("/SQL/PASS"), QString()));
        QCOMPARE(settings.value(QStringLiteral("/SQL/PASS")).toString(), QString());
        QVERIFY(!QFile::exists(CPasswordSettings::keyFilePath()));
    }

    void keyFileIsPrivateToItsOwner()
    {
        // The first protect in a fresh root creates the key file that the checks below look at.
        QVERIFY(!CPasswordSettings::protect(QStringLiteral("x")).isEmpty());
        const QString keyPath = CPasswordSettings::keyFilePath();
        QCOMPARE(keyPath, m_root->filePath(QStringLiteral("TarvexConfig.key")));
        QCOMPARE(modeOf(keyPath), 0600u);
        QCOMPARE(QFileInfo(keyPath).size(), 32);

        // A key file someone opened up is made private again before it is used.
        QVERIFY(QFile::setPermissions(keyPath,
            QFile::permissions(keyPath) | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        // The file now has at least the bits of 0644 (0600 plus group and other read). The mode is
        // checked after both protect and reveal, and the value must still open, so tightening the
        // mode may not replace the key.
        const QString stored = CPasswordSettings::protect(QStringLiteral("y"));
        QCOMPARE(CPasswordSettings::reveal(stored), QStringLiteral("y"));
        QCOMPARE(modeOf(keyPath), 0600u);
    }

    // A value sealed by another install, an altered value or a lost key file gives no password
    // (never the stored text), and the warning names the key but not the value.
    void unopenableValueGivesEmpty_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("other install") << QStringLiteral("other");
        QTest::newRow("altered") << QStringLiteral("altered");
        QTest::newRow("not base64") << QStringLiteral("garbage");
        QTest::newRow("key file lost") << QStringLiteral("lost");
    }
    void unopenableValueGivesEmpty()
    {
        QFETCH(QString, how);
        const QString password = QStringLiteral("topsecret-Z9");
        QString stored = CPasswordSettings::protect(password);
        QVERIFY(!stored.isEmpty());
        if (how == QLatin1String("other")) {
            // The value is sealed while a second root lives. That root ends with this block, so
            // the read below has to manage without its key.
            TestSupport::TempDataRoot otherInstall;
            stored = CPasswordSettings::protect(password);
        } else if (how == QLatin1String("altered")) {
            // 'A' becomes 'B' and any other character becomes 'A', so the text differs for certain
            // while its length stays the same.
            const QChar last = stored.at(stored.size() - 2);
            stored[stored.size() - 2]
                = last == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
        } else if (how == QLatin1String("garbage")) {
            // The prefix has to stay: without it the text would count as a plain password and be
            // returned as it stands.
            stored = CPasswordSettings::protectedPrefix() + QStringLiteral("!!not base64!!");
        } else {
            QVERIFY(QFile::remove(CPasswordSettings::keyFilePath()));
        }
        QSettings settings(m_root->filePath(QStringLiteral("c.ini")), QSettings::IniFormat);
        // Stored with setValue rather than write, which would seal the already spoilt text once
        // more.
        settings.setValue(QStringLiteral("/SERVER/PASS"), stored);

        // Started only now, so that messages from the sealing above cannot satisfy or upset the
        // checks.
        MessageCapture capture;
        QCOMPARE(CPasswordSettings::read(settings, QStringLiteral("/SERVER/PASS")), QString());
        QVERIFY(capture.text().contains(QStringLiteral("/SERVER/PASS")));
        QVERIFY(!capture.text().contains(password));
        // A piece of twelve characters from index 5 is enough to notice the stored value, even
        // where a message quotes just part of it.
        QVERIFY(!capture.text().contains(stored.mid(5, 12)));
        // Reading never creates a key: a new one could not open anything anyway.
        if (how == QLatin1String("lost"))
            QVERIFY(!QFile::exists(CPasswordSettings::keyFilePath()));
    }

    // Several writers starting at once (threads here, console and tools in practice) end up with
    // one key: every value any of them sealed opens afterwards.
    void concurrentFirstUseMakesOneKey()
    {
        constexpr int threadCount = 8;
        // Sized before the threads start: each thread writes its own element and the vector never
        // reallocates, so no lock is needed.
        std::vector<QString> stored(threadCount);
        std::vector<std::thread> threads;
        for (int i = 0; i < threadCount; ++i)
            threads.emplace_back([&stored, i] {
                // The index is captured by value because the loop goes on changing it while the
                // thread runs.
                stored[static_cast<size_t>(i)] = CPasswordSettings::protect(QString::number(i));
            });
        // All threads must be done before their results are read and before the folder is
        // searched.
        for (auto &thread : threads)
            thread.join();
        // Had two threads kept different keys, the values sealed under the one that was lost would
        // come back empty here.
        for (int i = 0; i < threadCount; ++i)
            QCOMPARE(CPasswordSettings::reveal(stored[static_cast<size_t>(i)]), QString::number(i));
        // Threads that lose the race must not leave temporary key files behind either.
        const QStringList leftovers = QDir(m_root->path())
                                          .entryList({ QStringLiteral("TarvexConfig.key.tmp*") },
                                              QDir::Files | QDir::Hidden);
        QVERIFY(leftovers.isEmpty());
    }

private:
    // Held by pointer so that cleanup can end one root before init makes the next.
    std::unique_ptr<TestSupport::TempDataRoot> m_root;
};

ORVANE_TEST_MAIN(TestPasswordSettings)
#include "tst_cpasswordsettings.moc"
