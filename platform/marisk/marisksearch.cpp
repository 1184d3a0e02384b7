/*
 * Runs one LAN search, from opening its UDP socket to reporting the end. start() prepares the
 * target list, the socket and the probe, then starts a thread on which run() alternates between
 * sending probes and reading answers through readAnswers(). Both report through deliver(), without
 * holding m_mutex, which guards only the two flags shared with other threads: m_stopRequested goes
 * in, m_left comes out. The thread may be asleep in poll(), so setting the stop flag must be
 * followed by a signal to m_wakeup.
 */
#include "marisksearch.h"

#include "dtshared.h"
#include "dttextfield.h"
#include "mariskprotocol.h"

#include <QByteArrayList>
#include <QRandomGenerator>
#include <QtEndian>

#include <arpa/inet.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <set>

using namespace MariskProtocol;

namespace {

constexpr int MaxTargets = 4096;
constexpr int CallbackWaitMs = 30000;
// Probes sent before the answers that came back are read.
constexpr size_t ProbeBatch = 16;
// Answers the receive buffer holds at least, for targets that answer many times (multicast).
constexpr int MinBufferedAnswers = 256;

bool parseAddress(const QByteArray &text, uint32_t &hostOrder)
{
    in_addr address {};
    if (::inet_pton(AF_INET, text.trimmed().constData(), &address) != 1)
        return false;
    hostOrder = ntohl(address.s_addr);
    return true;
}

// Every text field of a record from the network ends inside its field.
void terminateTexts(DT_DEVICE_NET_PARAM &record)
{
    // A text that fills its field to the last byte loses that byte; a shorter one keeps its own
    // earlier NUL. The callback can then read each field as a C string.
    record.serial[sizeof record.serial - 1] = '\0';
    record.mask[sizeof record.mask - 1] = '\0';
    record.gateway[sizeof record.gateway - 1] = '\0';
    record.name[sizeof record.name - 1] = '\0';
    record.ip[sizeof record.ip - 1] = '\0';
    record.dns[sizeof record.dns - 1] = '\0';
}

} // namespace

std::vector<sockaddr_in> MariskSearch::targets()
{
    QByteArray list = qgetenv("MARISK_SEARCH_TARGETS").trimmed();
    if (list.isEmpty())
        list = "127.0.0.1";
    bool portOk = false;
    int port = qEnvironmentVariableIntValue("MARISK_SEARCH_PORT", &portOk);
    if (!portOk || port <= 0 || port > 65535)
        port = DefaultSearchPort;

    std::vector<sockaddr_in> result;
    for (const QByteArray &item : list.split(',')) {
        const QList<QByteArray> ends = item.split('-');
        uint32_t first = 0;
        uint32_t last = 0;
        // A malformed item is skipped whole and the rest of the list still counts; when no target
        // is left, start() returns MARISK_ERROR.
        if (ends.size() > 2 || !parseAddress(ends.first(), first))
            continue;
        last = first;
        if (ends.size() == 2 && (!parseAddress(ends.last(), last) || last < first))
            continue;
        // The 64-bit counter can pass the highest 32-bit address, where a 32-bit one would wrap to
        // 0 and keep adding hosts up to the cap. Both ends are included, so ends that differ by 2
        // give three targets.
        for (uint64_t host = first; host <= last && result.size() < size_t(MaxTargets); ++host) {
            sockaddr_in target {};
            target.sin_family = AF_INET;
            target.sin_port = htons(quint16(port));
            target.sin_addr.s_addr = htonl(uint32_t(host));
            result.push_back(target);
        }
    }
    return result;
}

MariskSearch::MariskSearch(MariskSearchCallback callback, void *user)
    : m_callback(callback)
    , m_user(user)
{
}

MariskSearch::~MariskSearch()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopRequested = true;
    }
    // The signal comes after the flag: a thread woken earlier could drain the wakeup, find no stop
    // requested and go back to sleep.
    m_wakeup.signal();
    m_thread.join();
}

int MariskSearch::start(int vendor, int windowMs, MariskSearchCallback callback, void *user,
    std::shared_ptr<MariskSearch> &search)
{
    const std::vector<sockaddr_in> list = targets();
    if (list.empty() || !callback)
        return MARISK_ERROR;
    std::shared_ptr<MariskSearch> created(new MariskSearch(callback, user));
    if (!created->m_wakeup.valid())
        return MARISK_ERROR;
    // Replies come back to the address the probes left from: loopback targets get a loopback
    // socket, anything else the host's addresses.
    const bool loopbackOnly = std::all_of(list.begin(), list.end(),
        [](const sockaddr_in &t) { return (ntohl(t.sin_addr.s_addr) >> 24) == 127; });
    if (!MariskSocket::openUdp(
            htonl(loopbackOnly ? INADDR_LOOPBACK : INADDR_ANY), created->m_socket))
        return MARISK_ERROR;
    created->m_socket.growReceiveBuffer(std::max(int(list.size()), MinBufferedAnswers) * ReplySize);
    created->m_id = QRandomGenerator::global()->generate();
    const QByteArray probe = encodeProbe(created->m_id, vendor);
    // m_id and m_socket are set up before the thread starts, so run() uses them without a lock.
    // The captured pointer keeps the search alive while run() executes.
    created->m_thread.start(
        [created, windowMs, list, probe] { created->run(windowMs, list, probe); }, true);
    search = std::move(created);
    return MARISK_OK;
}

bool MariskSearch::stopRequested() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_stopRequested;
}

void MariskSearch::deliver(int value, int type, void *record)
{
    // The callback gets the address of this local pointer, and the record lives on the stack of
    // the calling method, so neither may be kept after the callback returns.
    void *data = record;
    m_callback(value, type, &data, m_user);
}

void MariskSearch::run(
    int windowMs, const std::vector<sockaddr_in> &targets, const QByteArray &probe)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(windowMs);
    std::set<uint32_t> answered;
    int found = 0;
    size_t sent = 0;

    while (!stopRequested()) {
        // A batch of probes, then what has come back: answers never pile up behind the rest of
        // a long target list.
        const size_t batchEnd = std::min(targets.size(), sent + ProbeBatch);
        for (; sent < batchEnd; ++sent)
            m_socket.sendTo(probe, targets[sent]);
        const auto left
            = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now())
                  .count();
        if (left <= 0)
            break;
        pollfd fds[2] = { { m_socket.fd(), POLLIN, 0 }, { m_wakeup.fd(), POLLIN, 0 } };
        // While probes remain, the poll only looks and does not wait. With 40 targets the batches
        // are 16, 16 and 8: the first two polls return at once, the third may sleep for the rest
        // of the window. A time-out or an interrupted poll goes back to the loop's checks.
        if (::poll(fds, 2, sent < targets.size() ? 0 : int(left)) <= 0)
            continue;
        if (fds[1].revents)
            m_wakeup.drain();
        readAnswers(answered, found);
    }

    DT_DEVICE_NET_PARAM end {};
    DtText::setBytes(end.name, QByteArrayLiteral(DT_SEARCH_END_NAME));
    deliver(found, MARISK_SEARCH_END, &end);

    std::lock_guard<std::mutex> lock(m_mutex);
    // Set only after the end was delivered, so a stop() that sees it knows that no callback
    // follows and that the join will be short.
    m_left = true;
    m_leftSignal.notify_all();
}

void MariskSearch::readAnswers(std::set<uint32_t> &answered, int &found)
{
    char buffer[ReplySize + 1];
    sockaddr_in sender {};
    long size = 0;
    while (!stopRequested() && (size = m_socket.receiveFrom(buffer, sizeof buffer, sender)) >= 0) {
        // The size test comes first so that the magic, the id at byte 8 and the record at byte 12
        // lie within received bytes. The id test drops late answers to another search.
        if (size != ReplySize || std::memcmp(buffer, ReplyMagic, 8) != 0
            || qFromLittleEndian<quint32>(buffer + 8) != m_id)
            continue;
        // One device per replying host: the address the datagram came from, not the one the
        // record claims nor the port it left from, so one host cannot fill the results by
        // answering from many ports or naming many addresses.
        if (!answered.insert(sender.sin_addr.s_addr).second)
            continue;
        DT_DEVICE_NET_PARAM record;
        std::memcpy(&record, buffer + 12, sizeof record);
        terminateTexts(record);
        ++found;
        deliver(0, MARISK_SEARCH_FOUND, &record);
    }
}

bool MariskSearch::stop()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopRequested = true;
    }
    m_wakeup.signal();
    // On the search's own thread the wait below could not succeed, since m_left is set only after
    // the running callback has returned.
    if (MariskThread::onCallbackThread())
        return false;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (!m_leftSignal.wait_for(
                lock, std::chrono::milliseconds(CallbackWaitMs), [this] { return m_left; }))
            return false;
    }
    m_thread.join();
    return true;
}

bool MariskSearch::threadLeft() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_left;
}

void MariskSearch::join()
{
    m_thread.join();
}
