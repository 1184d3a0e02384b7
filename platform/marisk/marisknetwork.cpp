#include "marisknetwork.h"

#include "corvath.h"
#include "dttextfield.h"
#include "mariskmodules.h"

#include <QByteArrayList>

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

// The relay port is the environment's, read at every connect like the search settings.
int relayPort()
{
    bool ok = false;
    const int port = qEnvironmentVariableIntValue("MARISK_RELAY_PORT", &ok);
    return ok && port > 0 && port <= 65535 ? port : MariskProtocol::DefaultRelayPort;
}

constexpr int MinWaitMs = 10;
constexpr int MaxWaitMs = 60000;
// Calls inside the layer end within their own time-outs; the release waits this long at most.
constexpr int ReleaseWaitMs = 120000;
// How long the release waits, in all, for callbacks that are still running when it closes.
constexpr int ReleaseCallbackWaitMs = 30000;
constexpr int LeftPollMs = 5;

std::mutex instanceMutex;
std::shared_ptr<MariskNetwork> instance;

int clampWait(int ms)
{
    return std::clamp(ms, MinWaitMs, MaxWaitMs);
}

MariskWaitTimes defaultWaitTimes()
{
    MariskWaitTimes times;
    const QList<QByteArray> values = qgetenv("MARISK_WAIT_TIMES").split(',');
    int *fields[] = { &times.connectMs, &times.answerMs, &times.searchMs };
    for (int i = 0; i < 3 && i < values.size(); ++i) {
        bool ok = false;
        const int value = values.at(i).trimmed().toInt(&ok);
        if (ok && value > 0)
            *fields[i] = clampWait(value);
    }
    return times;
}

int startNetwork()
{
    MariskNetwork::start();
    return 0;
}

// Runs after the layer refuses new calls and before it forgets its modules.
void stopNetwork()
{
    MariskNetwork::stop();
}

[[maybe_unused]] const bool joinedLife = Marisk::joinLife({ &startNetwork, &stopNetwork });

// The entry of `word`, taken out of `entries`; null when there is none. Under the network lock.
template<typename T>
std::shared_ptr<T> takeLocked(std::map<uintptr_t, std::shared_ptr<T>> &entries, uintptr_t word)
{
    const auto found = entries.find(word);
    if (found == entries.end())
        return nullptr;
    std::shared_ptr<T> taken = std::move(found->second);
    entries.erase(found);
    return taken;
}

// True once `left` says so, false when `deadline` came first.
template<typename Left>
bool leftBefore(Left left, std::chrono::steady_clock::time_point deadline)
{
    while (!left()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(LeftPollMs));
    }
    return true;
}

// Joins and forgets what was closed on a callback thread once its threads have left. Under the
// network lock; the joins do not wait.
template<typename T, typename Left, typename Join>
void reapLocked(std::vector<std::shared_ptr<T>> &closed, Left left, Join join)
{
    closed.erase(std::remove_if(closed.begin(), closed.end(),
                     [&](const std::shared_ptr<T> &entry) {
                         if (!left(*entry))
                             return false;
                         join(*entry);
                         return true;
                     }),
        closed.end());
}

} // namespace

bool mariskAccessModuleServed(int moduleId)
{
    return MariskModuleFile(moduleId) != nullptr;
}

// ---- Life ----

MariskNetwork::MariskNetwork()
    : m_defaults(defaultWaitTimes())
{
}

void MariskNetwork::start()
{
    std::lock_guard<std::mutex> lock(instanceMutex);
    if (!instance)
        instance.reset(new MariskNetwork);
}

void MariskNetwork::stop()
{
    std::shared_ptr<MariskNetwork> network;
    {
        std::lock_guard<std::mutex> lock(instanceMutex);
        network.swap(instance);
    }
    if (network)
        network->shutdown();
}

std::shared_ptr<MariskNetwork> MariskNetwork::acquire()
{
    std::lock_guard<std::mutex> lock(instanceMutex);
    if (!instance)
        return nullptr;
    std::lock_guard<std::mutex> inner(instance->m_mutex);
    if (instance->m_stopping)
        return nullptr;
    ++instance->m_calls;
    return instance;
}

void MariskNetwork::leave()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (--m_calls == 0)
        m_idle.notify_all();
}

MariskNetwork::Use::Use()
    : m_network(MariskNetwork::acquire())
{
}

MariskNetwork::Use::~Use()
{
    if (m_network)
        m_network->leave();
}

void MariskNetwork::shutdown()
{
    std::map<uintptr_t, std::shared_ptr<MariskLink>> links;
    std::map<uintptr_t, std::shared_ptr<MariskSearch>> searches;
    std::vector<std::shared_ptr<MariskLink>> closedLinks;
    std::vector<std::shared_ptr<MariskSearch>> stoppedSearches;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_stopping = true;
        if (!m_idle.wait_for(
                lock, std::chrono::milliseconds(ReleaseWaitMs), [this] { return m_calls == 0; }))
            Kw_Write_Log(
                KW_LOG_ERROR, "ReleaseMarisk", "calls still inside the layer: %d", m_calls);
        links.swap(m_links);
        searches.swap(m_searches);
        closedLinks.swap(m_closedLinks);
        stoppedSearches.swap(m_stoppedSearches);
    }
    // A callback may wait for whoever releases the layer (the SDK's clean-up holds its start
    // lock across this call, and a callback may call any SDK export), so callback threads are
    // waited for within one bound and never joined without one. On a callback thread nothing is
    // waited for: that thread may be the one that is still needed. A thread still running a
    // callback after that is let go: it holds its own reference to its link or search, ends
    // when the callback returns and destroys that object on its way out (MariskThread detaches
    // itself then); whatever the callback calls in this layer afterwards finds it released and
    // answers -1. Until then Marisk_LiveThreads() still counts it.
    const auto deadline = std::chrono::steady_clock::now()
        + std::chrono::milliseconds(MariskThread::onCallbackThread() ? 0 : ReleaseCallbackWaitMs);
    // Searches first: their end markers go out before the links' last answers.
    for (auto &entry : searches) {
        entry.second->stop();
        stoppedSearches.push_back(entry.second);
    }
    for (auto &entry : links) {
        entry.second->close();
        closedLinks.push_back(entry.second);
    }
    int letGo = 0;
    for (auto &search : stoppedSearches) {
        if (leftBefore([&] { return search->threadLeft(); }, deadline))
            search->join();
        else
            ++letGo;
    }
    for (auto &link : closedLinks) {
        if (leftBefore([&] { return link->threadsLeft(); }, deadline))
            link->joinThreads();
        else
            ++letGo;
    }
    if (letGo > 0 && !MariskThread::onCallbackThread())
        Kw_Write_Log(KW_LOG_ERROR, "ReleaseMarisk",
            "callbacks still running after %d ms, left to end on their own: %d",
            ReleaseCallbackWaitMs, letGo);
}

// ---- Connections ----

const DT_DEVICE_PARAM *MariskNetwork::lastRecord(const DEVICE_CONTEXT *context)
{
    if (!context || !context->records || context->recordCount < 1)
        return nullptr;
    return &context->records[context->recordCount - 1];
}

MariskWaitTimes MariskNetwork::waitTimesLocked(int moduleId) const
{
    const auto found = m_waitTimes.find(moduleId);
    return found == m_waitTimes.end() ? m_defaults : found->second;
}

void MariskNetwork::reapLocked()
{
    ::reapLocked(
        m_closedLinks, [](MariskLink &link) { return link.threadsLeft(); },
        [](MariskLink &link) { link.joinThreads(); });
    ::reapLocked(
        m_stoppedSearches, [](MariskSearch &search) { return search.threadLeft(); },
        [](MariskSearch &search) { search.join(); });
}

int MariskNetwork::connect(const DEVICE_CONTEXT *context)
{
    const DT_DEVICE_PARAM *device = lastRecord(context);
    if (!device || !mariskAccessModuleServed(context->moduleId))
        return MARISK_ERROR;
    // Everything the link needs is copied now: the context is not read after this call.
    MariskEndpoint endpoint;
    endpoint.address = DtText::bytes(device->address).toStdString();
    endpoint.port = device->port;
    endpoint.vendor = device->vendor;
    endpoint.deviceType = device->deviceType;
    endpoint.user = DtText::bytes(device->user);
    endpoint.password = DtText::bytes(device->password);
    if (MariskProtocol::isP2PDevice(device->vendor, device->deviceType)) {
        // The record's address is the relay host; the relay finds the device by its serial.
        endpoint.port = relayPort();
        endpoint.serial = DtText::bytes(device->serial);
    }
    const uintptr_t word = context->deviceWord;

    MariskWaitTimes times;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        reapLocked();
        if (m_links.count(word) || m_connecting.count(word) || m_searches.count(word))
            return MARISK_ERROR;
        m_connecting.insert(word);
        times = waitTimesLocked(context->moduleId);
    }
    std::shared_ptr<MariskLink> link;
    const int result = MariskLink::open(endpoint, times, link);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_connecting.erase(word);
    if (result == MARISK_OK)
        m_links[word] = link;
    return result;
}

int MariskNetwork::disconnect(const DEVICE_CONTEXT *context)
{
    if (!context)
        return MARISK_ERROR;
    std::shared_ptr<MariskLink> link;
    bool searching = false;
    {
        // Taken out first: a second disconnect of the same connection finds nothing.
        std::lock_guard<std::mutex> lock(m_mutex);
        link = takeLocked(m_links, context->deviceWord);
        searching = !link && m_searches.count(context->deviceWord) > 0;
    }
    // A search ends the same way, so that no search outlives the context that named it.
    if (searching)
        return stopSearch(context);
    if (!link)
        return MARISK_ERROR;
    if (!link->close()) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_closedLinks.push_back(link);
    }
    return MARISK_OK;
}

std::shared_ptr<MariskLink> MariskNetwork::link(const DEVICE_CONTEXT *context)
{
    if (!context)
        return nullptr;
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_links.find(context->deviceWord);
    return found == m_links.end() ? nullptr : found->second;
}

int MariskNetwork::setWaitTime(
    const DEVICE_CONTEXT *context, int connectMs, int answerMs, int searchMs)
{
    if (!context || !mariskAccessModuleServed(context->moduleId))
        return MARISK_ERROR;
    std::lock_guard<std::mutex> lock(m_mutex);
    MariskWaitTimes times = waitTimesLocked(context->moduleId);
    if (connectMs > 0)
        times.connectMs = clampWait(connectMs);
    if (answerMs > 0)
        times.answerMs = clampWait(answerMs);
    if (searchMs > 0)
        times.searchMs = clampWait(searchMs);
    m_waitTimes[context->moduleId] = times;
    return MARISK_OK;
}

int MariskNetwork::openCount()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return int(m_links.size() + m_searches.size());
}

// ---- Searches ----

int MariskNetwork::startSearch(
    const DEVICE_CONTEXT *context, int flag, MariskSearchCallback callback, void *user)
{
    const DT_DEVICE_PARAM *probe = lastRecord(context);
    if (!probe || !callback || !mariskAccessModuleServed(context->moduleId))
        return MARISK_ERROR;
    std::lock_guard<std::mutex> lock(m_mutex);
    reapLocked();
    const uintptr_t word = context->deviceWord;
    if (m_searches.count(word) || m_links.count(word) || m_connecting.count(word))
        return MARISK_ERROR;
    // Several network segments answer later than the local one.
    const int windowMs = waitTimesLocked(context->moduleId).searchMs * (flag ? 2 : 1);
    std::shared_ptr<MariskSearch> search;
    const int result = MariskSearch::start(probe->vendor, windowMs, callback, user, search);
    if (result == MARISK_OK)
        m_searches[word] = search;
    return result;
}

int MariskNetwork::stopSearch(const DEVICE_CONTEXT *context)
{
    if (!context)
        return MARISK_ERROR;
    std::shared_ptr<MariskSearch> search;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        search = takeLocked(m_searches, context->deviceWord);
    }
    if (!search)
        return MARISK_ERROR;
    if (!search->stop()) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stoppedSearches.push_back(search);
    }
    return MARISK_OK;
}
