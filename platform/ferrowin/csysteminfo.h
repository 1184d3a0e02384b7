#pragma once
// Data-access layer of the suite: the only door to the server database.
//
// One instance per process (CreateInstence/GetInstence), called from the GUI thread; GetGuid is
// safe from any thread. Calls from another thread are refused (null or a negative result, and a
// warning in the log).
//
// Reads take (request type, filter record, filter count, flag) and return a list the caller owns
// until it hands it to the matching Release call, or null (never an empty list). Null means
// either that nothing matches or that the read failed (the database could not be read: not
// loaded, lock held past the busy time-out, connection lost, unknown request); a failed read
// logs a warning, and LastReadFailed() tells the two apart right after the read. Every Release
// accepts null. Writes take (request type, records, count) and return 0 or more on success; a
// negative result means nothing was written (each call is one transaction). Request types and
// records: dtrecords.h.
//
// Until ConnectDatabase and LoadSystemInfo have succeeded (and after either failed) the instance
// stays valid: every read fails (null) and every write gives a negative result.
//
// A lost MySQL/MariaDB connection (server restarted, connection killed) is opened again by the
// next call, at most once per call and within the connect time-out; that call then works. While
// the server cannot be reached every call fails as above and the next one tries again.
//
// Filters: a "get all" request ignores the filter and the count (the filter may be null). Keyed
// reads look at `count` filter records and at nothing past them:
//   GetDeviceParam 6: the owner key at byte 48 selects that server's devices; empty means all.
//   GetDeviceParam 4: the device key at byte 0 (the owner key is not looked at).
//   GetChannelParam 4: the device key at byte 48 of each filter record; 6: every channel.
//   GetStorageInfo 104: the channel key at byte 0. GetUserInfo 404: the user key at byte 0.
//   GetChannelRightsParam 504: the channel key (byte 48) and/or the user key (byte 96), whichever
//   are set; a filter with neither selects nothing.
// Lists keep the order in which the records were added; a modify keeps a record's place.
//
// Writes: a record to add or modify needs its key (byte 0); adding an existing key or modifying
// a missing one fails the whole call. Deletes select by key and never widen: a record with an
// empty key deletes nothing, and deleting a missing key is not an error.

#include "dtrecords.h"
#include "ferrowinexport.h"

#include <memory>

class CSystemInfoPrivate;

class FERROWIN_EXPORT CSystemInfo
{
public:
    // Creates the process's instance (once; later calls return the same one). The instance
    // belongs to the application's GUI thread; called from another thread this returns null.
    // Without DestroyInstence it goes with the application object.
    static CSystemInfo *CreateInstence();
    // The instance, or null before CreateInstence. Any thread (it touches no database).
    static CSystemInfo *GetInstence();
    // Closes the database and destroys the instance (process tear-down and tests).
    static void DestroyInstence();

    // Writes a new unique key: 36 upper-case hex-and-dash characters and a NUL, the rest of the
    // buffer zeroed. A buffer shorter than 37 bytes gets an empty text. Any thread.
    static void GetGuid(char *buffer, int size);

    // Selects the engine for the next ConnectDatabase: "" or "sqlite" for the embedded default,
    // "mysql" for a MySQL/MariaDB server. Anything else makes LoadSystemInfo fail.
    void SetEngine(const char *engine);

    // UTF-8 texts. SQLite keeps "<data root>/<name>.db" (readable by its owner only) and ignores
    // host, port, user and password; MySQL uses all five and creates the database `name` when
    // the server lacks it. An empty name means "velmora"; a name is letters, digits, '_' and '-'
    // (at most 64). The result is 0 when the connection opened, else negative.
    int ConnectDatabase(
        const char *host, int port, const char *user, const char *password, const char *name);
    // Creates the schema when missing; a new database also gets the built-in schedule "ALWAYS"
    // and one server record. Negative: the database is unusable; every later read then returns
    // null and every write a negative result.
    int LoadSystemInfo();

    // ---- reads ----
    DT_DEVICE_PARAM_LIST *GetDeviceParam(
        int request, const DT_DEVICE_PARAM *filter, int count, bool flag);
    DT_CHANNEL_PARAM_LIST *GetChannelParam(
        int request, const DT_CHANNEL_PARAM *filter, int count, bool flag);
    DT_STORAGE_INFO_LIST *GetStorageInfo(
        int request, const DT_STORAGE_INFO *filter, int count, bool flag);
    DT_SCHEDULES_INFO_LIST *GetSchedulesInfo(
        int request, const DT_SCHEDULES_INFO *filter, int count, bool flag);
    DT_USER_INFO_LIST *GetUserInfo(int request, const DT_USER_INFO *filter, int count, bool flag);
    DT_USER_CHANNEL_RIGHTS_LIST *GetChannelRightsParam(
        int request, const DT_USER_CHANNEL_RIGHTS *filter, int count, bool flag);
    DT_SERVER_INFO_LIST *GetServerParam(
        int request, const DT_SERVER_INFO *filter, int count, bool flag);
    DT_ARCHIVE_INFO_LIST *GetArchiveParam(
        int request, const DT_ARCHIVE_INFO *filter, int count, bool flag);

    void ReleaseDeviceParamList(DT_DEVICE_PARAM_LIST *list);
    void ReleaseChannelParamList(DT_CHANNEL_PARAM_LIST *list);
    void ReleaseStorageInfoList(DT_STORAGE_INFO_LIST *list);
    void ReleaseSchedulesInfoList(DT_SCHEDULES_INFO_LIST *list);
    void ReleaseUserInfo(DT_USER_INFO_LIST *list);
    void ReleaseChannelRightsList(DT_USER_CHANNEL_RIGHTS_LIST *list);
    void ReleaseServerParamList(DT_SERVER_INFO_LIST *list);
    void ReleaseArchiveParamList(DT_ARCHIVE_INFO_LIST *list);

    // ---- writes ----
    // Requests 1, 2, 3: devices with their channels (3 also removes every channel of the devices
    // and the channels given by key).
    int SetDeviceParam(int request, const DT_DEVICE_PARAM *devices, int deviceCount,
        const DT_CHANNEL_PARAM *channels, int channelCount);
    // 101, 102, 103, keyed by the channel key at byte 0.
    int SetStorageInfo(int request, const DT_STORAGE_INFO *records, int count);
    // 301, 302, 303, keyed by bytes 0-47.
    int SetSchedulesInfo(int request, const DT_SCHEDULES_INFO *records, int count);
    // Passwords are kept as a salted slow hash; user records read back with an empty password.
    // A modify with an empty password keeps the stored one; a user added without one cannot log
    // in until one is set. 403 deletes by the key at byte 0.
    int SetUserInfo(int request, const DT_USER_INFO *records, int count);
    // 501, 502, 503. A delete record with no rights key and only the user key (byte 96) set
    // removes all of that user's rights.
    int SetChannelRightsParam(int request, const DT_USER_CHANNEL_RIGHTS *records, int count);
    // 802 only: the server records exist from the start.
    int SetServerParam(int request, const DT_SERVER_INFO *records, int count);
    // 1001, 1003.
    int SetArchiveParam(int request, const DT_ARCHIVE_INFO *records, int count);

    // Writes a whole view-group chain (group, views, layouts, cells); every record needs its key.
    int SetViewGroupData(const DT_VIEW_GROUP *group);
    // Removes every view group (with its chain) whose owner is the user key at byte 48; an empty
    // owner removes nothing.
    int DeleteViewGroupData(const DT_VIEW_GROUP *group);
    // The view groups whose owner is the user key at byte 48 of `filter`, in stored order, each
    // with its views in stored order (group.views / group.viewCount, inside the list). Layouts
    // and cells are not read: every view comes back with no layouts. Null when the owner has no
    // group, when the owner key is empty (as for DeleteViewGroupData, it selects nothing) or
    // when the read failed (LastReadFailed tells which). Hand the list back with
    // ReleaseViewGroupData.
    DT_VIEW_GROUP_LIST *GetViewGroupData(const DT_VIEW_GROUP *filter);
    void ReleaseViewGroupData(DT_VIEW_GROUP_LIST *list);

    // The login check: the first user, in list order, whose name matches exactly and whose
    // password verifies. 1 and the record (password field empty) when found, 0 when none,
    // negative when the users could not be read (as a failed read: LastReadFailed is true).
    int VerifyUser(const char *name, const char *password, DT_USER_INFO *user);

    // Whether the last read (a Get call or VerifyUser) failed: true when its null (or negative
    // result) means "the database could not be read", false when the read ran, whatever it
    // matched. Calls refused outside the GUI thread do not change it.
    bool LastReadFailed() const;

    CSystemInfo(const CSystemInfo &) = delete;
    CSystemInfo &operator=(const CSystemInfo &) = delete;

private:
    CSystemInfo();
    ~CSystemInfo();

    std::unique_ptr<CSystemInfoPrivate> d;
};
