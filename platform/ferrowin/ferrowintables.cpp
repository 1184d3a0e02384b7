/*
 * Maps the fields of each C record to the columns of its table. An accessor builds its RecordTable
 * on the first call and then returns the same static object, so the pointers gathered by all()
 * stay valid while the program runs. Offsets and widths follow the structs at compile time, but
 * column names and their order are written out here and are part of the database layout. In the
 * view chain, pointers and counts are left out of the stored bytes, and the parent keys of views,
 * layouts and cells come from the writer.
 */
#include "ferrowintables.h"

#include "dtrecords.h"

#include <cstddef>

// Offsets come from the records themselves, so a column always reads the field it is named for.
#define FW_AT(type, field) static_cast<int>(offsetof(type, field))
// For an array field this is the size of the whole array in bytes, not the length of the text in
// it.
#define FW_WIDTH(type, field) static_cast<int>(sizeof(type::field))
#define FW_TEXT(name, type, field)                                                                 \
    RecordTable::text(name, FW_AT(type, field), FW_WIDTH(type, field))

namespace FerrowinTables {

QString schemaVersionTable()
{
    return QStringLiteral("schema_version");
}

QStringList schemaVersionColumns()
{
    // Written separately from the CREATE statement below, so both must name the same columns in
    // the same order; FerrowinSchema::tables() hands out the two together.
    return { QStringLiteral("version") };
}

QString schemaVersionCreateSql()
{
    // The primary key makes a second insert of the same version fail. Nothing in the text depends
    // on the engine, so both dialects share it.
    return QStringLiteral("CREATE TABLE IF NOT EXISTS schema_version "
                          "(version INTEGER NOT NULL PRIMARY KEY)");
}

const RecordTable &devices()
{
    using T = DT_DEVICE_PARAM;
    // The list order is the column order in CREATE TABLE and the order of the values from
    // rowValues(). Adding, moving or renaming an entry changes the layout, while CREATE TABLE IF
    // NOT EXISTS leaves an existing table as it was. record_key is not listed because the
    // constructor puts it in front.
    static const RecordTable table("devices", sizeof(T),
        {
            RecordTable::key("owner_key", FW_AT(T, ownerGuid)),
            FW_TEXT("name", T, name),
            RecordTable::int32("vendor", FW_AT(T, vendor)),
            RecordTable::int32("device_type", FW_AT(T, deviceType)),
            FW_TEXT("serial", T, serial),
            FW_TEXT("address", T, address),
            RecordTable::int32("port", FW_AT(T, port)),
            RecordTable::int32("http_port", FW_AT(T, httpPort)),
            RecordTable::int32("rtsp_port", FW_AT(T, rtspPort)),
            FW_TEXT("user_name", T, user),
            RecordTable::int32("channel_count", FW_AT(T, channelCount)),
            RecordTable::int32("net_value", FW_AT(T, netValue)),
        });
    return table;
}

const RecordTable &channels()
{
    using T = DT_CHANNEL_PARAM;
    // The disabled column reads a member of the nested state struct; its offset still counts from
    // the start of the whole record.
    static const RecordTable table("channels", sizeof(T),
        {
            RecordTable::key("device_key", FW_AT(T, deviceKey)),
            FW_TEXT("name", T, name),
            RecordTable::int32("channel_index", FW_AT(T, index)),
            RecordTable::int32("kind", FW_AT(T, kind)),
            RecordTable::int32("disabled", FW_AT(T, state.disabled)),
        });
    return table;
}

const RecordTable &storage()
{
    using T = DT_STORAGE_INFO;
    // The schedule name lies inside the embedded schedule: its offset is taken through T, its
    // width from DT_SCHEDULES_INFO, so the name field must have the same size in both.
    static const RecordTable table("storage", sizeof(T),
        {
            FW_TEXT("record_path", T, recordPath),
            FW_TEXT("record_path_non_unc", T, recordPathNonUnc),
            FW_TEXT("archive_path", T, archivePath),
            FW_TEXT("archive_path_non_unc", T, archivePathNonUnc),
            RecordTable::int32("retention_minutes", FW_AT(T, retentionMinutes)),
            RecordTable::int32("record_mode", FW_AT(T, recordMode)),
            RecordTable::byte("pre_record", FW_AT(T, preRecord)),
            RecordTable::byte("post_record", FW_AT(T, postRecord)),
            RecordTable::int32("pre_record_seconds", FW_AT(T, preRecordSeconds)),
            RecordTable::int32("post_record_seconds", FW_AT(T, postRecordSeconds)),
            RecordTable::text(
                "schedule_name", FW_AT(T, schedule.name), FW_WIDTH(DT_SCHEDULES_INFO, name)),
            RecordTable::int32("record_stream", FW_AT(T, recordStream)),
        });
    return table;
}

const RecordTable &schedules()
{
    using T = DT_SCHEDULES_INFO;
    // The stored size is the whole struct, so every field survives in the record column whether or
    // not it has a column of its own.
    static const RecordTable table("schedules", sizeof(T), { FW_TEXT("name", T, name) });
    return table;
}

const RecordTable &users()
{
    using T = DT_USER_INFO;
    // password_hash is the one external value here: a writer passes it to rowValues(), and an
    // update that must leave the hash alone names it in the kept list.
    static const RecordTable table("users", sizeof(T),
        {
            FW_TEXT("name", T, name),
            RecordTable::int32("user_type", FW_AT(T, userType)),
            RecordTable::byte("edit_shared_views", FW_AT(T, editSharedViews)),
            RecordTable::byte("edit_private_views", FW_AT(T, editPrivateViews)),
            RecordTable::byte("live_view", FW_AT(T, liveView)),
            RecordTable::byte("playback", FW_AT(T, playback)),
            RecordTable::byte("edit_views", FW_AT(T, editViews)),
            RecordTable::byte("management_access", FW_AT(T, managementAccess)),
            // Salted slow hash of the password; the record keeps an empty password field.
            RecordTable::externalText("password_hash"),
        });
    return table;
}

const RecordTable &channelRights()
{
    using T = DT_USER_CHANNEL_RIGHTS;
    // Both keys are indexed, so rows can be found or deleted by channel or by user. The pair
    // itself is not declared unique; only record_key is.
    static const RecordTable table("channel_rights", sizeof(T),
        {
            RecordTable::key("channel_key", FW_AT(T, channelGuid)),
            RecordTable::key("user_key", FW_AT(T, userGuid)),
            RecordTable::byte("camera_access", FW_AT(T, cameraAccess)),
            RecordTable::byte("avi_export", FW_AT(T, aviExport)),
            RecordTable::byte("live_view", FW_AT(T, liveView)),
            RecordTable::byte("playback", FW_AT(T, playback)),
            RecordTable::byte("ptz_control", FW_AT(T, ptzControl)),
            RecordTable::byte("manual_record", FW_AT(T, manualRecord)),
            RecordTable::byte("alarms", FW_AT(T, alarms)),
        });
    return table;
}

const RecordTable &servers()
{
    using T = DT_SERVER_INFO;
    static const RecordTable table("servers", sizeof(T),
        {
            FW_TEXT("name", T, name),
            RecordTable::int32("local_port", FW_AT(T, localPort)),
            RecordTable::byte("internet_access", FW_AT(T, internetAccess)),
            FW_TEXT("internet_address", T, internetAddress),
            RecordTable::int32("internet_port", FW_AT(T, internetPort)),
            RecordTable::int32("max_clients", FW_AT(T, maxClients)),
        });
    return table;
}

const RecordTable &archives()
{
    using T = DT_ARCHIVE_INFO;
    static const RecordTable table("archives", sizeof(T), { FW_TEXT("archive_time", T, time) });
    return table;
}

const RecordTable &viewGroups()
{
    using T = DT_VIEW_GROUP;
    // Columns may only name fields that lie before the cut, because rowValues() applies their
    // offsets to the shortened bytes. owner_name ends exactly at it.
    static const RecordTable table("view_groups", viewGroupStoredSize(),
        {
            RecordTable::key("owner_key", FW_AT(T, ownerGuid)),
            FW_TEXT("name", T, name),
            RecordTable::int32("group_kind", FW_AT(T, groupKind)),
            RecordTable::int32("creation_time", FW_AT(T, creationTime)),
            FW_TEXT("owner_name", T, ownerName),
        });
    return table;
}

const RecordTable &views()
{
    using T = DT_VIEW_DATA;
    static const RecordTable table("views", viewStoredSize(),
        {
            RecordTable::externalKey("group_key"),
            FW_TEXT("name", T, name),
        });
    return table;
}

const RecordTable &viewLayouts()
{
    using T = DT_VIEW_LAYOUT;
    static const RecordTable table("view_layouts", viewLayoutStoredSize(),
        {
            RecordTable::externalKey("view_key"),
            FW_TEXT("name", T, name),
        });
    return table;
}

const RecordTable &viewCells()
{
    using T = DT_VIEW_CELL;
    // item_key is a binary key without an index, so a search by item scans the table, while one by
    // layout_key does not.
    static const RecordTable table("view_cells", sizeof(T),
        {
            RecordTable::externalKey("layout_key"),
            RecordTable::int32("cell_index", FW_AT(T, index)),
            RecordTable::key("item_key", FW_AT(T, item.guid), false),
        });
    return table;
}

const std::vector<const RecordTable *> &all()
{
    // Built on first use, so the order in which static objects are initialised does not matter. A
    // new table must be listed here too, or FerrowinSchema::tables() leaves it out.
    static const std::vector<const RecordTable *> tables {
        &devices(),
        &channels(),
        &storage(),
        &schedules(),
        &users(),
        &channelRights(),
        &servers(),
        &archives(),
        &viewGroups(),
        &views(),
        &viewLayouts(),
        &viewCells(),
    };
    return tables;
}

int viewGroupStoredSize()
{
    return FW_AT(DT_VIEW_GROUP, ownerName) + FW_WIDTH(DT_VIEW_GROUP, ownerName);
}

int viewStoredSize()
{
    // Keeps what lies before the layouts pointer; a field placed after it in the struct would not
    // be stored.
    return FW_AT(DT_VIEW_DATA, layouts);
}

int viewLayoutPrefixSize()
{
    return FW_AT(DT_VIEW_LAYOUT, cells);
}

int viewLayoutStoredSize()
{
    // The stored bytes are two pieces joined together, not one stretch of the struct: with a
    // prefix of 168 bytes, stored byte 168 is the first byte of reserved, wherever reserved sits
    // in memory.
    return viewLayoutPrefixSize() + FW_WIDTH(DT_VIEW_LAYOUT, reserved);
}

} // namespace FerrowinTables
