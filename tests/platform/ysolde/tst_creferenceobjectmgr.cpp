/*
 * Tests a registry that finds reference-counted objects by integer id and, separately, the table
 * template that maps ids to pointers. The registry cases create Tracked objects, which report
 * their construction and destruction to a Tally, so a case can tell when the last reference went.
 * They move from plain ownership through look-ups and walks to a storm of eight threads. The table
 * is driven with random operations next to a std::unordered_map, and the two must agree after each
 * step.
 */
#include "creferenceobjectmgr.h"
#include "idtable.h"

#include "testmain.h"

#include <QObject>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <random>
#include <set>
#include <thread>
#include <unordered_map>
#include <vector>

using namespace std::chrono_literals;
using ThreadLib::CReferenceIdObject;
using ThreadLib::CReferenceObjectMgr;

namespace {

// The counters are atomic because the storm creates and destroys objects on several threads. A
// Tally must outlive its objects, whose destructors write to it; the cases declare it before the
// registry, so that it is destroyed after the registry has dropped its references.
struct Tally
{
    std::atomic<int> created { 0 };
    std::atomic<int> destroyed { 0 };
};

// Counts its construction and destruction; the optional hook runs in the destructor.
class Tracked : public CReferenceIdObject
{
public:
    explicit Tracked(Tally &tally, std::function<void()> onDestroy = {})
        : m_tally(tally)
        , m_onDestroy(std::move(onDestroy))
    {
        ++m_tally.created;
    }

    // A known value for readers to check through a pointer they hold; anything but 42 means the
    // object was not intact.
    int payload = 42;

protected:
    // Protected, so a test cannot delete the object directly or put it on the stack; it ends
    // through ReleaseReference. The hook runs before the count goes up, so destroyed counts an
    // object only once its hook has returned.
    ~Tracked() override
    {
        if (m_onDestroy)
            m_onDestroy();
        ++m_tally.destroyed;
    }

private:
    Tally &m_tally;
    std::function<void()> m_onDestroy;
};

// A new object that only the registry holds; returns it (valid while it stays registered).
Tracked *addToRegistry(
    CReferenceObjectMgr &registry, Tally &tally, std::function<void()> onDestroy = {})
{
    // The new object carries one reference, its creator's. That one may be released only after
    // AddObject has taken the registry's own, or the count would reach zero and the object would
    // be gone before it was registered.
    auto *object = new Tracked(tally, std::move(onDestroy));
    registry.AddObject(object);
    object->ReleaseReference();
    return object;
}

} // namespace

class TestCReferenceObjectMgr : public QObject
{
    Q_OBJECT
private slots:
    void registryHoldsItsOwnReference();
    void lookUpAddsAReferenceAndOutlivesRemoval();
    void idsAreUniqueAmongLiveObjects();
    void walkKeepsReturnedObjectsAlive();
    void walksOfAnEmptyAndOfTwoRegistries();
    void destructorMayUseTheRegistryFromAnotherThread();
    void destroyingTheRegistryDropsItsReferences();
    void concurrentStormDestroysEveryObjectOnce();
    void idTableAgreesWithAStandardMap_data();
    void idTableAgreesWithAStandardMap();
};

void TestCReferenceObjectMgr::registryHoldsItsOwnReference()
{
    Tally tally;
    CReferenceObjectMgr registry;
    auto *object = new Tracked(tally);
    QVERIFY(registry.AddObject(object));
    QCOMPARE(object->ReferenceCount(), 2);
    // A refused add must not keep a reference either. The count goes from 2 to 1 with the
    // creator's release and to 0 with the removal; one reference too many would leave destroyed at
    // 0 further down.
    QVERIFY2(!registry.AddObject(object), "an id was stored twice");
    QVERIFY(!registry.AddObject(nullptr));
    QCOMPARE(registry.Count(), 1);

    object->ReleaseReference(); // the creator's
    QCOMPARE(tally.destroyed.load(), 0);
    QVERIFY(registry.RemoveObject(object->GetID()));
    QCOMPARE(tally.destroyed.load(), 1);
    // The registry is empty by now, so an unknown id shows both misses: false from the removal and
    // null from the look-up.
    QVERIFY(!registry.RemoveObject(12345678));
    QCOMPARE(registry.GetReferenceObj(12345678), nullptr);
}

void TestCReferenceObjectMgr::lookUpAddsAReferenceAndOutlivesRemoval()
{
    Tally tally;
    CReferenceObjectMgr registry;
    Tracked *object = addToRegistry(registry, tally);
    const int id = object->GetID();

    // Another thread looks the object up and holds it while this thread closes it.
    std::promise<void> holding;
    // The two promises fix the order: holding says that the look-up is done, and letGo keeps the
    // holder's reference in place until the removal has been observed.
    std::promise<void> letGo;
    std::thread holder([&] {
        CReferenceIdObject *found = registry.GetReferenceObj(id);
        holding.set_value();
        letGo.get_future().wait();
        if (found)
            found->ReleaseReference();
    });
    QVERIFY(holding.get_future().wait_for(5s) == std::future_status::ready);
    QVERIFY(registry.RemoveObject(id));
    // Only recorded here and checked after the join, so that a failure of this check does not
    // leave the function while the holder is still waiting.
    const bool aliveWhileHeld = tally.destroyed == 0;
    QCOMPARE(registry.GetReferenceObj(id), nullptr);
    letGo.set_value();
    holder.join();
    QVERIFY(aliveWhileHeld);
    QCOMPARE(tally.destroyed.load(), 1);
}

void TestCReferenceObjectMgr::idsAreUniqueAmongLiveObjects()
{
    Tally tally;
    std::vector<Tracked *> live;
    for (int i = 0; i < 500; ++i)
        live.push_back(new Tracked(tally));
    // Releasing every second object destroys 250 of them and makes their ids free, so the 250
    // created next may be given those ids again.
    for (int i = 0; i < 500; i += 2)
        live[i]->ReleaseReference();
    for (int i = 0; i < 250; ++i)
        live.push_back(new Tracked(tally));
    std::set<int> ids;
    for (size_t i = 0; i < live.size(); ++i) {
        // The even entries below 500 point to destroyed objects and must not be touched.
        if (i < 500 && i % 2 == 0)
            continue;
        // Ids are never negative, which is what lets the storm below use -1 for a place without an
        // id.
        QVERIFY(live[i]->GetID() >= 0);
        QVERIFY2(ids.insert(live[i]->GetID()).second, "two live objects share an id");
    }
    for (size_t i = 0; i < live.size(); ++i) {
        // The exact complement of the first release: 250 odd entries and the 250 later ones. With
        // the earlier 250 this makes 750 destroyed for 750 created.
        if (i >= 500 || i % 2 == 1)
            live[i]->ReleaseReference();
    }
    QCOMPARE(tally.destroyed.load(), tally.created.load());
}

void TestCReferenceObjectMgr::walkKeepsReturnedObjectsAlive()
{
    Tally tally;
    CReferenceObjectMgr registry;
    Tracked *object = addToRegistry(registry, tally);
    const int id = object->GetID();

    QVERIFY(registry.BeginGet());
    auto *walked = static_cast<Tracked *>(registry.GetNext());
    QCOMPARE(walked, object);
    // Null marks the end of the walk but does not close it; the references it took last until
    // EndGet.
    QCOMPARE(registry.GetNext(), nullptr);

    // Removed by another thread in the middle of the walk: the walk's reference keeps it.
    std::thread([&] { registry.RemoveObject(id); }).join();
    // The join returned, so an open walk does not hold up a removal. The registry's reference is
    // gone and the walk's is the only one left.
    QCOMPARE(tally.destroyed.load(), 0);
    QCOMPARE(walked->payload, 42);
    walked->AddReference(); // the walker keeps it beyond the walk
    // Drops the walk's reference, leaving the one just added, so the object lives until the
    // release below.
    registry.EndGet();
    QCOMPARE(tally.destroyed.load(), 0);
    walked->ReleaseReference();
    QCOMPARE(tally.destroyed.load(), 1);
}

void TestCReferenceObjectMgr::walksOfAnEmptyAndOfTwoRegistries()
{
    Tally tally;
    CReferenceObjectMgr empty;
    // BeginGet answers false when there is nothing to walk; GetNext and EndGet may still be called
    // after it.
    QVERIFY(!empty.BeginGet());
    QCOMPARE(empty.GetNext(), nullptr);
    empty.EndGet();

    CReferenceObjectMgr first;
    CReferenceObjectMgr second;
    for (int i = 0; i < 3; ++i)
        addToRegistry(first, tally);
    addToRegistry(second, tally);

    // A walk of one registry inside a walk of another keeps both positions.
    int outer = 0;
    first.BeginGet();
    while (first.GetNext()) {
        ++outer;
        int inner = 0;
        second.BeginGet();
        while (second.GetNext())
            ++inner;
        // Ends the inner walk only. If it also closed or moved the outer one, the outer count
        // could miss its 3.
        second.EndGet();
        QCOMPARE(inner, 1);
    }
    first.EndGet();
    QCOMPARE(outer, 3);
    first.EndGet(); // an EndGet without a walk does nothing
}

void TestCReferenceObjectMgr::destructorMayUseTheRegistryFromAnotherThread()
{
    Tally tally;
    CReferenceObjectMgr registry;
    bool otherThreadGotIn = false;
    Tracked *object = addToRegistry(registry, tally, [&] {
        // Waits (with a limit) for another thread to read the registry: it only gets in when
        // no registry lock is held around this destructor.
        auto reading = std::async(std::launch::async, [&] { return registry.Count(); });
        otherThreadGotIn = reading.wait_for(5s) == std::future_status::ready;
    });
    // This drops the last reference, so the destructor and its hook run inside the call on this
    // thread, and a plain bool is enough for the result.
    registry.RemoveObject(object->GetID());
    QVERIFY(otherThreadGotIn);
}

void TestCReferenceObjectMgr::destroyingTheRegistryDropsItsReferences()
{
    Tally tally;
    auto *kept = new Tracked(tally);
    {
        CReferenceObjectMgr registry;
        for (int i = 0; i < 4; ++i)
            addToRegistry(registry, tally);
        // This object has two references, the creator's and the registry's, while the four others
        // have only the registry's. Closing the block therefore destroys four and leaves this one
        // with a count of 1.
        registry.AddObject(kept);
    }
    QCOMPARE(tally.destroyed.load(), 4);
    QCOMPARE(kept->ReferenceCount(), 1);
    kept->ReleaseReference();
    QCOMPARE(tally.destroyed.load(), 5);
}

void TestCReferenceObjectMgr::concurrentStormDestroysEveryObjectOnce()
{
    // Eight threads add, look up, remove and walk over a small set of places. Every object must
    // be destroyed exactly once, and never while someone uses it (ThreadSanitizer and
    // AddressSanitizer builds report a use after the last release).
    Tally tally;
    CReferenceObjectMgr registry;
    constexpr int places = 32;
    std::vector<std::atomic<int>> ids(places);
    for (auto &id : ids)
        id = -1;
    std::atomic<int> badPayload { 0 };
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        // The thread number is captured by value because the loop changes t while the threads are
        // already running.
        threads.emplace_back([&, t] {
            // Each thread has a fixed seed of its own (1 for thread 0, 7920 for thread 1), so the
            // choices repeat from run to run although their interleaving does not.
            std::mt19937 random(static_cast<unsigned>(t) * 7919u + 1u);
            for (int i = 0; i < 4000; ++i) {
                std::atomic<int> &place = ids[random() % places];
                switch (random() % 4) {
                case 0: {
                    auto *object = new Tracked(tally);
                    registry.AddObject(object);
                    // Once the id is in its place another thread may remove the object, so the
                    // creator's reference is kept until GetID has been read. The exchange hands
                    // the displaced id to one thread only, which then has to remove it.
                    const int previous = place.exchange(object->GetID());
                    object->ReleaseReference();
                    if (previous >= 0)
                        registry.RemoveObject(previous);
                    break;
                }
                case 1: {
                    const int previous = place.exchange(-1);
                    if (previous >= 0)
                        registry.RemoveObject(previous);
                    break;
                }
                case 2:
                    // The place may hold -1, or an id that was removed a moment ago; the look-up
                    // then gives null and the step does nothing.
                    if (auto *found = static_cast<Tracked *>(registry.GetReferenceObj(place))) {
                        if (found->payload != 42)
                            ++badPayload;
                        found->ReleaseReference();
                    }
                    break;
                default:
                    registry.BeginGet();
                    while (auto *walked = static_cast<Tracked *>(registry.GetNext())) {
                        // The walk already keeps the object alive; the extra pair makes the count
                        // change while other threads change it too.
                        walked->AddReference();
                        if (walked->payload != 42)
                            ++badPayload;
                        walked->ReleaseReference();
                    }
                    registry.EndGet();
                    break;
                }
            }
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    // The places still hold the ids that no thread displaced or took. Removing them drops the
    // registry's last references, so the count must come to 0 and every created object must have
    // been destroyed.
    for (auto &id : ids) {
        if (id >= 0)
            registry.RemoveObject(id);
    }
    QCOMPARE(registry.Count(), 0);
    QCOMPARE(badPayload.load(), 0);
    QCOMPARE(tally.destroyed.load(), tally.created.load());
}

void TestCReferenceObjectMgr::idTableAgreesWithAStandardMap_data()
{
    // A row covers the ids from lowestId to lowestId + idRange - 1; -3 and 14 give -3 to 10.
    QTest::addColumn<int>("lowestId");
    QTest::addColumn<int>("idRange");
    // A few ids in a small table: long probe runs that wrap around its end, so removal must
    // move the right entries back. A wider range makes the table grow and shrink its load.
    QTest::newRow("crowded small table") << -3 << 14;
    QTest::newRow("negative and large ids") << -2000000000 << 400;
    QTest::newRow("wider range") << 1 << 3000;
}

void TestCReferenceObjectMgr::idTableAgreesWithAStandardMap()
{
    QFETCH(int, lowestId);
    QFETCH(int, idRange);
    // Each possible id has an element of its own, and the vector never grows, so the pointers stay
    // valid and an element's position tells its id.
    std::vector<int> objects(static_cast<size_t>(idRange));
    for (int seed = 1; seed <= 5; ++seed) {
        std::mt19937 random(static_cast<unsigned>(seed));
        std::uniform_int_distribution<int> pick(0, idRange - 1);
        ThreadLib::IdTable<int> table;
        std::unordered_map<int, int *> expected;
        for (int step = 0; step < 20000; ++step) {
            const int index = pick(random);
            const int id = lowestId + index;
            int *object = &objects[static_cast<size_t>(index)];
            switch (random() % 3) {
            case 0:
                // emplace reports false for an id already present, and insert must refuse in the
                // same cases.
                QCOMPARE(table.insert(id, object), expected.emplace(id, object).second);
                break;
            case 1: {
                const auto it = expected.find(id);
                // take both returns the entry and removes it, or gives null if there is none; the
                // map's entry is erased as well to keep the two in step.
                int *const taken = table.take(id);
                QCOMPARE(taken, it == expected.end() ? nullptr : it->second);
                if (it != expected.end())
                    expected.erase(it);
                break;
            }
            default: {
                const auto it = expected.find(id);
                QCOMPARE(table.find(id), it == expected.end() ? nullptr : it->second);
            }
            }
            // Comparing sizes after every step shows a lost or doubled entry near the operation
            // that caused it.
            QCOMPARE(table.size(), expected.size());
        }
        // Every entry left is still found, and the walk sees each exactly once.
        size_t walked = 0;
        table.forEach([&](int *object) {
            ++walked;
            // The pointer's offset in the vector leads back to the id: with lowestId -3, element 5
            // stands for id 2. A failed check here returns from the lambda only, so the walk goes
            // on.
            QVERIFY(expected.count(lowestId + static_cast<int>(object - objects.data())));
        });
        QCOMPARE(walked, expected.size());
        for (const auto &entry : expected)
            QCOMPARE(table.find(entry.first), entry.second);
    }
}

ORVANE_TEST_MAIN(TestCReferenceObjectMgr)
#include "tst_creferenceobjectmgr.moc"
