#pragma once
// The console's configuration service. Every page that changes the configuration writes through
// it: first the server database (CSystemInfo), then, for devices, storage settings and archiving
// times, a push to the running recording server, reached through the client SDK like a device
// (connect, one request, disconnect, all within the operation).
//
// Results of the writing operations: 0 done; -1 the database write failed (the database is as
// before, except where an operation says otherwise); -2 the database holds the change but the
// recording server was not told. The service shows nothing; callers report.
//
// Every database write and SDK call leaves one debug line: the callee's name and its result.
// Addresses and user names may appear there, passwords never.
//
// Threads: every operation runs on the thread that calls it and blocks it. The writes and pushes
// run on the GUI thread (the recording server is local); the hardware pages call the device probes
// (testLogin, probeNetParam) from a thread of their own (CDeviceCall), on an object made there, so
// that a silent device never holds the window. sdkCallback runs on the network layer's threads; it
// holds the object's mutex while it converts a search result and emits deviceInfo, which receivers
// take queued. The SDK gets the object itself as the callback's user value, so the object must
// outlive every answer the SDK may still deliver: the network layer delivers all outstanding
// answers before a disconnect or a search stop returns, which the operations below always reach
// before they return; an object used for a LAN search must stay alive until the search is closed.

#include "dtmetatypes.h"
#include "dtrecords.h"

#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class CDeviceOperation : public QObject
{
    Q_OBJECT
public:
    explicit CDeviceOperation(QObject *parent = nullptr);
    ~CDeviceOperation() override;

    // ---- recording-server connection ----
    // Connects to the local recording server: the account of the shipped defaults file, replaced
    // by non-empty /SERVER/HOST, /SERVER/USER, /SERVER/PASS of TarvexConfig.ini (working
    // directory); the port is the last server record's local port (8685 without one). Returns the
    // SDK connection handle or a negative error.
    int connectServer();
    int disconnectDevice(int handle);

    // ---- devices and storage (database, then push) ----
    // Writes rights for every user on every new channel, default storage records and the devices
    // with their channels; a failed write (or a failed read of the users) gives -1 with the
    // writes before it deleted again, so the database is as before. Then pushes devices and
    // storage.
    int addDevice(
        DT_DEVICE_PARAM *devices, int deviceCount, DT_CHANNEL_PARAM *channels, int channelCount);
    int modifyDevice(
        DT_DEVICE_PARAM *devices, int deviceCount, DT_CHANNEL_PARAM *channels, int channelCount);
    // Deletes the devices and their channels, and the storage records and rights of those
    // channels as the database holds them; pushes the deletion with the channels read before.
    // When those cannot be read, -1 and nothing is deleted.
    int deleteDevices(
        DT_DEVICE_PARAM *devices, int deviceCount, DT_CHANNEL_PARAM *channels, int channelCount);
    int modifyStorage(DT_STORAGE_INFO *records, int count);

    // ---- device probes and LAN search ----
    int connectDevice(DT_DEVICE_PARAM device);
    // Connect, log in, log out, disconnect: the log-in result, or the negative connect result.
    int testLogin(DT_DEVICE_PARAM device);
    // The device's network settings as the device reports them; all zero when the device cannot
    // be reached or refuses the log-in.
    DT_DEVICE_NET_PARAM probeNetParam(DT_DEVICE_PARAM device);
    // Opens a LAN search; results and then the end arrive through deviceInfo. Returns the SDK's
    // search handle (closed by the caller with DtSdkCloseSearchDevice) or a negative error.
    int startSearch(int deviceType, int protocol, int flag);
    // The callback the service gives the SDK, with the service object as `user`: search results
    // (value, 7 or 8, record) and parameter answers (result, request type, nothing). A negative
    // answer is logged as a warning with its request type and result.
    static int sdkCallback(int value, int type, void **data, void *user);

    // True when no channel (channels) or no device of the local server (!channels) has exactly
    // this name.
    static bool isNameUnused(bool channels, const QString &name);

    // ---- users, rights, archives ----
    // Creates the user (the caller fills name, password and type; the record comes back with its
    // new key), its private view group and full rights on every channel. Database only, 0 or -1
    // (also when the channels cannot be read; nothing is written then).
    int addUser(DT_USER_INFO *user);
    int modifyUser(DT_USER_INFO *users, int count);
    // Deletes the user, then its rights and view groups; 0 once the user itself is deleted.
    int deleteUser(const QString &userGuid);
    int modifyChannelRights(DT_USER_CHANNEL_RIGHTS *rights, int count);
    int addArchive(DT_ARCHIVE_INFO *records, int count);
    int deleteArchive(DT_ARCHIVE_INFO *records, int count);

signals:
    // One per search result and one for the end of each search (a device record named
    // "search_device_end"), emitted on a network-layer thread.
    void deviceInfo(DT_DEVICE_PARAM device, DT_DEVICE_NET_PARAM net);

private:
    // One connection to the recording server for the pushes of one operation, closed again in
    // every case: 0 when `pushes` (given the connection) returns 0 or more, -2 when the
    // connection or a push failed.
    int pushToServer(const std::function<int(int connection)> &pushes);
    int pushArchive(int request, DT_ARCHIVE_INFO *records, int count, const char *databaseLabel,
        const char *pushLabel);

    QMutex m_mutex;
};

// Duplicate checks of the add-hardware wizard: -1 already stored for the local server, -2 entered
// in another row of the wizard's table (the pending lists below), 0 new.
int findExistingDevice(const QString &address, int port);
int findExistingP2PDevice(const QString &p2pId);

// The other rows of the wizard's entry table being checked: address and port text at equal
// positions (P2P ids in pendingAddresses only). Rebuilt by the table before every duplicate check;
// GUI thread only.
extern QStringList pendingAddresses;
extern QStringList pendingPorts;
