/*
 * Checks four kinds of context (device, channel, codec and window) through their Alloc_ and Free_
 * functions. The cases cover what a new context holds, which arguments are refused, and that the
 * device word stays unique across threads and reused memory. Qt Test runs the cleanup slot after
 * every test function and data row, so a context that is still counted as live fails the case that
 * left it behind.
 */
#include "torvane.h"

#include "dttextfield.h"
#include "testmain.h"

#include <QObject>

#include <cstring>
#include <set>
#include <thread>
#include <vector>

class TestTorvane : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { QCOMPARE(Torvane_LiveContexts(), 0); }
    void deviceContextKeepsItsOwnCopy();
    void deviceContextRefusesNoRecords_data();
    void deviceContextRefusesNoRecords();
    void deviceWordsAreNeverReused();
    void otherContextsStartZeroedWithTheirArguments();
    void freeingNullIsHarmless();
};

void TestTorvane::deviceContextKeepsItsOwnCopy()
{
    std::vector<DT_DEVICE_PARAM> devices(3);
    std::memset(devices.data(), 0, sizeof(DT_DEVICE_PARAM) * devices.size());
    // Only the last record is filled in, so a copy that stopped short of three records would show
    // at index 2.
    devices[2].port = 8001;
    DtText::set(devices[2].address, QStringLiteral("127.0.0.2"));

    DEVICE_CONTEXT *context = Alloc_DEVICE_CONTEXT(devices.data(), 3);
    QVERIFY(context);
    QCOMPARE(Torvane_LiveContexts(), 1);
    QCOMPARE(context->recordCount, 3);
    QCOMPARE(context->moduleId, 0);
    QVERIFY(context->records != devices.data());
    devices.clear(); // the caller's records may go at once
    QCOMPARE(context->records[2].port, 8001);
    QCOMPARE(DtText::get(context->records[2].address), QStringLiteral("127.0.0.2"));
    Free_DEVICE_CONTEXT(context);
}

void TestTorvane::deviceContextRefusesNoRecords_data()
{
    QTest::addColumn<bool>("withRecords");
    QTest::addColumn<int>("count");
    // Each row breaks one argument only: this one keeps a valid count, the other two pass a real
    // record.
    QTest::newRow("null records") << false << 1;
    QTest::newRow("count 0") << true << 0;
    QTest::newRow("negative count") << true << -1;
}

void TestTorvane::deviceContextRefusesNoRecords()
{
    QFETCH(bool, withRecords);
    QFETCH(int, count);
    DT_DEVICE_PARAM device {};
    QCOMPARE(Alloc_DEVICE_CONTEXT(withRecords ? &device : nullptr, count), nullptr);
    QCOMPARE(Torvane_LiveContexts(), 0);
}

void TestTorvane::deviceWordsAreNeverReused()
{
    // The allocator may hand out a freed context's address again; its device word must differ,
    // or the network layer would take a new connection for an old one. Allocations from several
    // threads at once must not share a word either.
    DT_DEVICE_PARAM device {};
    std::vector<std::vector<uintptr_t>> words(4);
    std::vector<std::thread> threads;
    // Each thread appends only to its own inner vector, and the outer one no longer changes size,
    // so the references stay valid without a lock.
    for (auto &own : words) {
        threads.emplace_back([&device, &own] {
            for (int i = 0; i < 500; ++i) {
                DEVICE_CONTEXT *context = Alloc_DEVICE_CONTEXT(&device, 1);
                // The word has to be copied out before the free, after which the context may not
                // be read.
                own.push_back(context->deviceWord);
                Free_DEVICE_CONTEXT(context);
            }
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    // Up to 2000 words (4 threads of 500) end up in one set; insert reports false at the first one
    // already there.
    std::set<uintptr_t> seen;
    for (const auto &own : words) {
        for (uintptr_t word : own) {
            QVERIFY(word != 0);
            QVERIFY2(seen.insert(word).second, "a device word was given twice");
        }
    }
}

void TestTorvane::otherContextsStartZeroedWithTheirArguments()
{
    // The three arguments differ, so two that were swapped on the way into the fields would be
    // noticed.
    CHANNEL_CONTEXT *channel = Alloc_CHANNEL_CONTEXT(77, 5, 1);
    CODEC_CONTEXT *codec = Alloc_CODEC_CONTEXT();
    WINDOW_CONTEXT *window = Alloc_WINDOW_CONTEXT(0x1234);
    QVERIFY(channel && codec && window);
    QCOMPARE(Torvane_LiveContexts(), 3);
    QCOMPARE(channel->deviceWord, uintptr_t(77));
    QCOMPARE(channel->channel, 5);
    QCOMPARE(channel->streamKind, 1);
    // These fields have no argument to come from and must read as zero; a zero first character
    // makes media an empty string.
    QCOMPARE(codec->displayModuleId, 0);
    QCOMPARE(codec->mode, 0);
    QCOMPARE(codec->media[0], '\0');
    QCOMPARE(window->nativeWindow, uintptr_t(0x1234));
    QCOMPARE(window->displayModuleId, 0);
    Free_CHANNEL_CONTEXT(channel);
    Free_CODEC_CONTEXT(codec);
    Free_WINDOW_CONTEXT(window);
}

void TestTorvane::freeingNullIsHarmless()
{
    Free_DEVICE_CONTEXT(nullptr);
    Free_CHANNEL_CONTEXT(nullptr);
    Free_CODEC_CONTEXT(nullptr);
    Free_WINDOW_CONTEXT(nullptr);
    // A free that lowered the live count for a null pointer would show here as a number below
    // zero.
    QCOMPARE(Torvane_LiveContexts(), 0);
}

ORVANE_TEST_MAIN(TestTorvane)
#include "tst_torvane.moc"
