#pragma once
// Data-access layer of the suite: the only door to the server database.
//
// One instance per process (CreateInstence/GetInstence), called from the GUI thread; GetGuid is
// safe from any thread. Calls from another thread are refused (null or a negative result, and a
// warning in the log).
//
// Reads take (request type, filter record, filter count, flag) and return a list the caller owns
// until it hands it to the matching Release call, or null when nothing matches (never an empty
// list). Every Release accepts null. Writes take (request type, records, count) and return 0 or
// more on success; a negative result means nothing was written (each call is one transaction).
// Request types and records: dtrecords.h.

#include "dtrecords.h"

#if defined(FERROWIN_BUILD)
#define FERROWIN_EXPORT __attribute__((visibility("default")))
#else
#define FERROWIN_EXPORT
#endif

#include <memory>

class CSystemInfoPrivate;

class FERROWIN_EXPORT CSystemInfo
{
public:
    // Creates the process's instance (once; later calls return the same one).
    static CSystemInfo *CreateInstence();
    // The instance, or null before CreateInstence.
    static CSystemInfo *GetInstence();
    // Closes the database and destroys the instance (process tear-down and tests).
    static void DestroyInstence();

    // Writes a new unique key: 36 upper-case hex-and-dash characters and a NUL. Any thread.
    static void GetGuid(char *buffer, int size);

    // Selects the engine for the next ConnectDatabase: "" or "sqlite" for the embedded default,
    // "mysql" for a MySQL/MariaDB server. Anything else makes LoadSystemInfo fail.
    void SetEngine(const char *engine);

    // UTF-8 texts. SQLite keeps "<data root>/<name>.db" and ignores host, port, user and
    // password; MySQL uses all five. The result is 0 when the connection opened, else negative.
    int ConnectDatabase(const char *host, int port, const char *user, const char *password,
                        const char *name);
    // Creates the schema and the built-in records when missing. Negative: the database is
    // unusable; every later read then returns null and every write a negative result.
    int LoadSystemInfo();

    // ---- reads ----
    DT_DEVICE_PARAM_LIST *GetDeviceParam(int request, const DT_DEVICE_PARAM *filter, int count,
                                         bool flag);
    DT_CHANNEL_PARAM_LIST *GetChannelParam(int request, const DT_CHANNEL_PARAM *filter, int count,
                                           bool flag);
    DT_STORAGE_INFO_LIST *GetStorageInfo(int request, const DT_STORAGE_INFO *filter, int count,
                                         bool flag);
    DT_SCHEDULES_INFO_LIST *GetSchedulesInfo(int request, const DT_SCHEDULES_INFO *filter,
                                             int count, bool flag);
    DT_USER_INFO_LIST *GetUserInfo(int request, const DT_USER_INFO *filter, int count, bool flag);
    DT_USER_CHANNEL_RIGHTS_LIST *GetChannelRightsParam(int request,
                                                       const DT_USER_CHANNEL_RIGHTS *filter,
                                                       int count, bool flag);
    DT_SERVER_INFO_LIST *GetServerParam(int request, const DT_SERVER_INFO *filter, int count,
                                        bool flag);
    DT_ARCHIVE_INFO_LIST *GetArchiveParam(int request, const DT_ARCHIVE_INFO *filter, int count,
                                          bool flag);

    void ReleaseDeviceParamList(DT_DEVICE_PARAM_LIST *list);
    void ReleaseChannelParamList(DT_CHANNEL_PARAM_LIST *list);
    void ReleaseStorageInfoList(DT_STORAGE_INFO_LIST *list);
    void ReleaseSchedulesInfoList(DT_SCHEDULES_INFO_LIST *list);
    void ReleaseUserInfo(DT_USER_INFO_LIST *list);
    void ReleaseChannelRightsList(DT_USER_CHANNEL_RIGHTS_LIST *list);
    void ReleaseServerParamList(DT_SERVER_INFO_LIST *list);
    void ReleaseArchiveParamList(DT_ARCHIVE_INFO_LIST *list);

    // ---- writes ----
    // Requests 1, 2, 3: devices with their channels (3 also removes every channel of the devices).
    int SetDeviceParam(int request, const DT_DEVICE_PARAM *devices, int deviceCount,
                       const DT_CHANNEL_PARAM *channels, int channelCount);
    int SetStorageInfo(int request, const DT_STORAGE_INFO *records, int count);
    int SetSchedulesInfo(int request, const DT_SCHEDULES_INFO *records, int count);
    // Passwords are kept as a salted slow hash; user records read back with an empty password.
    // A modify with an empty password keeps the stored one.
    int SetUserInfo(int request, const DT_USER_INFO *records, int count);
    int SetChannelRightsParam(int request, const DT_USER_CHANNEL_RIGHTS *records, int count);
    int SetServerParam(int request, const DT_SERVER_INFO *records, int count);
    int SetArchiveParam(int request, const DT_ARCHIVE_INFO *records, int count);

    // Writes a whole view-group chain (group, views, layouts, cells).
    int SetViewGroupData(const DT_VIEW_GROUP *group);
    // Removes every view group (with its chain) whose owner is the user key at byte 48.
    int DeleteViewGroupData(const DT_VIEW_GROUP *group);

    // The login check: the first user, in list order, whose name matches exactly and whose
    // password verifies. 1 and the record (password field empty) when found, 0 when none,
    // negative when the database is unusable.
    int VerifyUser(const char *name, const char *password, DT_USER_INFO *user);

    CSystemInfo(const CSystemInfo &) = delete;
    CSystemInfo &operator=(const CSystemInfo &) = delete;

private:
    CSystemInfo();
    ~CSystemInfo();

    std::unique_ptr<CSystemInfoPrivate> d;
};
