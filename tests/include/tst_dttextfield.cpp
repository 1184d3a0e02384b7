#include "dttextfield.h"

#include <QTest>

#include <cstring>

// Every record text goes through these two helpers, so their edges are where a field would be
// overrun, a character split or an old value left behind.
class TestDtTextField : public QObject
{
    Q_OBJECT
private slots:
    void writeCutsSafely_data();
    void writeCutsSafely();
    void shorterOverLongerLeavesZeros();
    void readIsBoundedWithoutTerminator();
    void readStopsAtTerminator();
    void zeroWidthIsHarmless();
};

void TestDtTextField::writeCutsSafely_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("stored");

    // Field of 8 bytes: 7 bytes of text and the NUL at most.
    QTest::newRow("fits") << "abc" << QByteArray("abc");
    QTest::newRow("exact fit") << "abcdefg" << QByteArray("abcdefg");
    QTest::newRow("one byte over") << "abcdefgh" << QByteArray("abcdefg");
    QTest::newRow("far over") << QString(58, QLatin1Char('x')) << QByteArray(7, 'x');
    QTest::newRow("empty") << "" << QByteArray();
    // "é" is two bytes: at 6..7 it would straddle the cut, so it is left out whole.
    QTest::newRow("two-byte char across boundary") << QString::fromUtf8("abcdef\xc3\xa9")
                                                   << QByteArray("abcdef");
    QTest::newRow("two-byte char fits") << QString::fromUtf8("abcde\xc3\xa9")
                                        << QByteArray("abcde\xc3\xa9");
    // A 4-byte character (U+1F600) starting at byte 5 would need bytes 5..8.
    QTest::newRow("four-byte char across boundary") << QString::fromUtf8("abcde\xf0\x9f\x98\x80")
                                                    << QByteArray("abcde");
    QTest::newRow("three-byte chars") << QString::fromUtf8("\xe6\x91\x84\xe5\x83\x8f\xe6\x9c\xba")
                                      << QByteArray("\xe6\x91\x84\xe5\x83\x8f");
}

void TestDtTextField::writeCutsSafely()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, stored);

    // Guard bytes on both sides catch a write past the field.
    struct {
        char before[4];
        char field[8];
        char after[4];
    } buffer;
    std::memset(&buffer, 0x5A, sizeof buffer);

    DtText::set(buffer.field, text);

    QCOMPARE(QByteArray(buffer.before, 4), QByteArray(4, 0x5A));
    QCOMPARE(QByteArray(buffer.after, 4), QByteArray(4, 0x5A));
    QCOMPARE(DtText::bytes(buffer.field), stored);
    QCOMPARE(QByteArray(buffer.field + stored.size(), 8 - stored.size()),
             QByteArray(8 - stored.size(), '\0'));
    QVERIFY(QString::fromUtf8(DtText::bytes(buffer.field)).toUtf8() == stored); // valid UTF-8
}

void TestDtTextField::shorterOverLongerLeavesZeros()
{
    char field[16];
    DtText::set(field, QStringLiteral("a long old name"));
    DtText::set(field, QStringLiteral("new"));
    QCOMPARE(QByteArray(field, 16), QByteArray("new") + QByteArray(13, '\0'));
}

void TestDtTextField::readIsBoundedWithoutTerminator()
{
    struct {
        char field[6];
        char next[6];
    } record;
    std::memcpy(record.field, "ABCDEF", 6); // no terminator inside the field
    std::memcpy(record.next, "XYZ\0\0\0", 6);
    QCOMPARE(DtText::get(record.field), QStringLiteral("ABCDEF"));
    QCOMPARE(DtText::bytes(record.field, sizeof record.field), QByteArray("ABCDEF"));
}

void TestDtTextField::readStopsAtTerminator()
{
    char field[10] = {'h', 'i', '\0', 'o', 'l', 'd', '\0'};
    QCOMPARE(DtText::get(field), QStringLiteral("hi"));
}

void TestDtTextField::zeroWidthIsHarmless()
{
    char guard = 'g';
    DtText::set(&guard, 0, QStringLiteral("anything"));
    QCOMPARE(guard, 'g');
    QCOMPARE(DtText::get(&guard, 0), QString());
}

QTEST_APPLESS_MAIN(TestDtTextField)
#include "tst_dttextfield.moc"
