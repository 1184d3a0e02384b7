#pragma once
// The working part of CSystemInfo: engine and connection, schema, request rules, transactions.
// The public class checks the calling thread and forwards here.

#include "dtrecords.h"
#include "listregistry.h"
#include "recordtable.h"
#include "sqlstore.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <cstddef>
#include <vector>

class QThread;

class CSystemInfoPrivate
{
public:
    CSystemInfoPrivate();
    ~CSystemInfoPrivate();
    CSystemInfoPrivate(const CSystemInfoPrivate &) = delete;
    CSystemInfoPrivate &operator=(const CSystemInfoPrivate &) = delete;

    // True on the thread the instance belongs to (the application's GUI thread); otherwise logs
    // a warning naming `call`.
    bool admit(const char *call) const;

    void setEngine(const char *engine);
    int connectDatabase(
        const char *host, int port, const char *user, const char *password, const char *name);
    int loadSystemInfo();

    DT_DEVICE_PARAM_LIST *getDevices(int request, const DT_DEVICE_PARAM *filter, int count);
    DT_CHANNEL_PARAM_LIST *getChannels(int request, const DT_CHANNEL_PARAM *filter, int count);
    DT_STORAGE_INFO_LIST *getStorage(int request, const DT_STORAGE_INFO *filter, int count);
    DT_SCHEDULES_INFO_LIST *getSchedules(int request);
    DT_USER_INFO_LIST *getUsers(int request, const DT_USER_INFO *filter, int count);
    DT_USER_CHANNEL_RIGHTS_LIST *getRights(
        int request, const DT_USER_CHANNEL_RIGHTS *filter, int count);
    DT_SERVER_INFO_LIST *getServers(int request);
    DT_ARCHIVE_INFO_LIST *getArchives(int request);
    DT_VIEW_GROUP_LIST *getViewGroups(const DT_VIEW_GROUP *filter);

    // Frees a list this instance handed out; null is accepted, anything else is reported.
    template<class List>
    void release(const List *list, const char *call)
    {
        if (list && !m_lists.take(list))
            warnUnknownList(call);
    }

    int setDevices(int request, const DT_DEVICE_PARAM *devices, int deviceCount,
        const DT_CHANNEL_PARAM *channels, int channelCount);
    int setStorage(int request, const DT_STORAGE_INFO *records, int count);
    int setSchedules(int request, const DT_SCHEDULES_INFO *records, int count);
    int setUsers(int request, const DT_USER_INFO *records, int count);
    int setRights(int request, const DT_USER_CHANNEL_RIGHTS *records, int count);
    int setServers(int request, const DT_SERVER_INFO *records, int count);
    int setArchives(int request, const DT_ARCHIVE_INFO *records, int count);
    int setViewGroup(const DT_VIEW_GROUP *group);
    int deleteViewGroups(const DT_VIEW_GROUP *group);

    int verifyUser(const char *name, const char *password, DT_USER_INFO *user);

    // Whether the last read failed, as against matching nothing.
    bool lastReadFailed() const { return m_lastReadFailed; }

    // One statement run once per binding, inside the call's transaction.
    struct WriteStep
    {
        QString sql;
        std::vector<QVariantList> bindings;
        bool expectOneRow = false;
    };

private:
    enum class Engine { Sqlite, MySql, Unknown };

    // The start of every read and write: false (with a warning) when the database is not
    // loaded, or its connection was lost and cannot be opened again. A read also starts out
    // as not failed.
    bool startRead(const char *call);
    bool startWrite(const char *call);
    // A read that could not be run: notes the failure and gives null.
    std::nullptr_t failRead();
    void warnUnknownRequest(const char *call, int request) const;
    void warnUnknownList(const char *call) const;

    // Records of `table` selected by `where` with one run per binding (no binding: none), in
    // insertion order. False when the select failed (nothing in `rows` then).
    bool readRecords(const RecordTable &table, const QStringList &where,
        const std::vector<QVariantList> &bindings, std::vector<QByteArray> *records);
    bool readRows(const RecordTable &table, const QStringList &where,
        const std::vector<QVariantList> &bindings, std::vector<SqlStore::StoredRow> *rows,
        const QStringList &extra = {});
    // A list of the records read, or null: when none matched, or when the read failed (noted).
    template<class List, class Record>
    List *handOut(bool read, const std::vector<QByteArray> &records);
    template<class List, class Record>
    List *readAll(const RecordTable &table);
    template<class List, class Record>
    List *readByKey(const RecordTable &table, const char *column, const Record *filter, int count,
        std::size_t keyOffset);

    // The requests of a kind keyed at byte 0; 0 where the kind has no such write.
    struct KeyedRequests
    {
        int add;
        int modify;
        int remove;
    };
    // An add, modify or delete of records keyed at byte 0, the shape of most kinds.
    template<class Record>
    int writeKeyed(const char *call, const RecordTable &table, const KeyedRequests &requests,
        int request, const Record *records, int count);

    // Runs every step in one transaction: 0, or -1 with nothing written.
    int commit(const std::vector<WriteStep> &steps);
    // Whether the version table and every table answer a query of all their columns.
    bool tablesLaidOut();
    bool createSchema();
    bool seedNewDatabase();

    QThread *m_ownerThread;
    Engine m_engine = Engine::Sqlite;
    SqlStore m_store;
    bool m_ready = false;
    bool m_lastReadFailed = false;
    ListRegistry m_lists;
};
