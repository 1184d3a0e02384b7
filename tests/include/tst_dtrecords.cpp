/*
 * Checks two properties of the record structs at run time: that array elements sit at an exact
 * byte stride, and that records survive a queued signal unchanged. For the second, an emitter on
 * the test thread sends two patterned records to a receiver living on a worker thread. The
 * receiver keeps raw byte copies, which are compared with the originals after the worker has
 * stopped.
 */
#include "dtmetatypes.h"
#include "dtrecords.h"
#include "dtshared.h"
#include "testmain.h"

#include <QSignalSpy>
#include <QThread>

#include <cstring>
#include <vector>

// Sizes and offsets are asserted at compile time in the header; these checks cover what the
// compiler cannot see: array strides and records crossing threads in queued signals.
class Emitter : public QObject
{
    Q_OBJECT
signals:
    void device(DT_DEVICE_PARAM record);
    void network(DT_DEVICE_NET_PARAM record);
};

class Receiver : public QObject
{
    Q_OBJECT
public:
    QByteArray deviceBytes;
    QByteArray networkBytes;
    QThread *seenOn = nullptr;
public slots:
    void onDevice(DT_DEVICE_PARAM record)
    {
        // Copies the whole object representation, so reserved bytes are compared as well as named
        // fields.
        deviceBytes = QByteArray(reinterpret_cast<const char *>(&record), sizeof record);
        seenOn = QThread::currentThread();
    }
    void onNetwork(DT_DEVICE_NET_PARAM record)
    {
        networkBytes = QByteArray(reinterpret_cast<const char *>(&record), sizeof record);
    }
};

class TestDtRecords : public QObject
{
    Q_OBJECT
private slots:
    void rightsArrayHasStride163();
    void queuedSignalsCarryRecordsByteEqual();
};

void TestDtRecords::rightsArrayHasStride163()
{
    std::vector<DT_USER_CHANNEL_RIGHTS> rights(7);
    const auto *first = reinterpret_cast<const char *>(&rights[0]);
    const auto *last = reinterpret_cast<const char *>(&rights[6]);
    // Element 6 must start 978 bytes in; one byte of padding per element would give 984.
    QCOMPARE(last - first, 6 * 163);
    QCOMPARE(sizeof(DT_USER_CHANNEL_RIGHTS) * rights.size(), size_t(163 * 7));
}

void TestDtRecords::queuedSignalsCarryRecordsByteEqual()
{
    dtRegisterMetaTypes();

    DT_DEVICE_PARAM device;
    auto *bytes = reinterpret_cast<unsigned char *>(&device);
    // Values wrap modulo 256: byte 36 holds 253 and byte 37 holds 4. Neighbours always differ, so
    // shifted bytes would show.
    for (size_t i = 0; i < sizeof device; ++i)
        bytes[i] = static_cast<unsigned char>(i * 7 + 1); // every byte, reserved ones too
    DT_DEVICE_NET_PARAM net;
    std::memset(&net, 0xA5, sizeof net);

    QThread worker;
    Receiver receiver;
    // Queued slots run in the thread the receiver belongs to, here the worker's event loop.
    receiver.moveToThread(&worker);
    worker.start();
    Emitter emitter;
    connect(&emitter, &Emitter::device, &receiver, &Receiver::onDevice, Qt::QueuedConnection);
    connect(&emitter, &Emitter::network, &receiver, &Receiver::onNetwork, Qt::QueuedConnection);
    // The string-based form is what the Qt meta-type registration by name makes possible.
    QVERIFY(QMetaType::fromName("DT_DEVICE_PARAM").isValid());
    QVERIFY(QMetaType::fromName("DT_DEVICE_NET_PARAM").isValid());

    // Queued calls to one receiver arrive in emit order, so once the network record is in, the
    // device record has been handled too.
    emit emitter.device(device);
    emit emitter.network(net);
    QTRY_COMPARE(receiver.networkBytes.size(), int(sizeof net));
    worker.quit();
    worker.wait();

    QCOMPARE(receiver.deviceBytes,
             QByteArray(reinterpret_cast<const char *>(&device), sizeof device));
    QCOMPARE(receiver.networkBytes, QByteArray(reinterpret_cast<const char *>(&net), sizeof net));
    QCOMPARE(receiver.seenOn, &worker);
}

ORVANE_TEST_MAIN(TestDtRecords)
#include "tst_dtrecords.moc"
