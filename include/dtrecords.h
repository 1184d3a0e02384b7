#pragma once
// Configuration records shared by the console, the client SDK, the data-access layer and the
// recording server. Their byte layouts are an interface between separately built libraries:
// integers are 32-bit little-endian, flags single bytes, texts fixed-width NUL-terminated UTF-8
// (write and read them only through dttextfield.h). Writers zero a record before filling it;
// reserved bytes are zero on write and carried unchanged when a stored record is written back.
//
// Pointer-free records keep their exact sizes and offsets (asserted below). Records that hold
// pointers (the view-group chain and the list records) only ever live inside one process for the
// length of a call, so they take the natural 64-bit layout; only their pointer-free part is
// asserted.

#include <cstddef>
#include <cstdint>

// Request types: the first argument of every data-access read and write and of every SDK
// parameter call. The hundreds give the record family, the rest the operation
// (1 add, 2 modify, 3 delete, 4 get one, 5 get all, 6 get all for devices and channels).
enum __enumDtDeviceReqType {
    DT_REQ_DEVICE_ADD = 1, // devices with their channels
    DT_REQ_DEVICE_MODIFY = 2,
    DT_REQ_DEVICE_DELETE = 3,
    DT_REQ_DEVICE_GET = 4, // one device by key; channels of the devices in the filter
    DT_REQ_DEVICE_GET_ALL = 6, // devices of the server in the filter; all channels

    DT_REQ_STORAGE_ADD = 101,
    DT_REQ_STORAGE_MODIFY = 102,
    DT_REQ_STORAGE_DELETE = 103,
    DT_REQ_STORAGE_GET = 104, // storage record of the channel in the filter
    DT_REQ_STORAGE_GET_ALL = 105,

    DT_REQ_CHANNEL_SCHEDULE_SET = 202,
    DT_REQ_CHANNEL_SCHEDULE_GET = 205,

    DT_REQ_SCHEDULE_ADD = 301,
    DT_REQ_SCHEDULE_MODIFY = 302,
    DT_REQ_SCHEDULE_DELETE = 303,
    DT_REQ_SCHEDULE_GET_ALL = 385,

    DT_REQ_USER_ADD = 401,
    DT_REQ_USER_MODIFY = 402,
    DT_REQ_USER_DELETE = 403,
    DT_REQ_USER_GET = 404,
    DT_REQ_USER_GET_ALL = 405,

    DT_REQ_RIGHTS_ADD = 501,
    DT_REQ_RIGHTS_MODIFY = 502,
    DT_REQ_RIGHTS_DELETE = 503,
    DT_REQ_RIGHTS_GET = 504,
    DT_REQ_RIGHTS_GET_ALL = 505,

    DT_REQ_SERVER_MODIFY = 802,
    DT_REQ_SERVER_GET_ALL = 805,

    DT_REQ_NET_PARAM_SET = 901, // SDK only
    DT_REQ_NET_PARAM_GET = 902, // SDK only

    DT_REQ_ARCHIVE_ADD = 1001,
    DT_REQ_ARCHIVE_DELETE = 1003,
    DT_REQ_ARCHIVE_GET_ALL = 1005,
};
typedef enum __enumDtDeviceReqType DT_DEVICE_REQ_TYPE;

// One device as the data-access layer, the SDK and the pages exchange it. 1,432 bytes.
typedef struct __tagDtDeviceParam {
    char guid[48];
    char ownerGuid[48]; // the local server's key, DT_OWNER_SERVER_GUID
    int32_t vendor; // manufacturer (protocol) code, DT_VENDOR_...
    int32_t deviceType; // DT_DEVTYPE_...
    uint8_t reserved1[4];
    char serial[24]; // serial number; the P2P id for device types 108 and 110
    char name[64];
    char address[1024]; // IP address or host name; the relay host for P2P devices
    int32_t port; // port used to connect
    int32_t httpPort; // 0 = none
    int32_t rtspPort;
    char user[64];
    char password[64]; // needed in the clear to log in to the device; never logged
    uint8_t reserved2[52];
    int32_t channelCount;
    int32_t netValue; // DT_DEVICE_NET_PARAM::deviceValue, copied unchanged
    uint8_t reserved3[12];
} DT_DEVICE_PARAM;

// A device's network settings as a LAN search and the network requests (901/902) carry them.
// 1,392 bytes.
typedef struct __tagDtDeviceNetParam {
    int32_t vendor;
    int32_t deviceType;
    char serial[24];
    char mask[16];
    char gateway[16];
    char name[64]; // DT_SEARCH_END_NAME on the end-of-search record
    char ip[1024];
    int32_t httpPort;
    int32_t rtspPort;
    char dns[32];
    int32_t channelCount;
    uint8_t dhcp;
    uint8_t reserved1[3];
    int32_t deviceValue; // copied into DT_DEVICE_PARAM::netValue
    uint8_t reserved2[188];
} DT_DEVICE_NET_PARAM;

// State block embedded in a channel record. 76 bytes.
typedef struct __tagDtChannelState {
    char key[48]; // copy of the channel key
    int32_t value0; // written 0
    int32_t disabled; // 0 enabled, 1 disabled
    uint8_t created; // 1 at creation
    uint8_t value225; // written 0
    uint8_t reserved1[2];
    uint8_t reserved2[16];
} DT_CHANNEL_STATE;

// One camera channel of a device. 276 bytes.
typedef struct __tagDtChannelParam {
    char key[48];
    char deviceKey[48];
    char name[64]; // unique among all channels
    int32_t index; // 0-based within the device
    int32_t kind; // DT_CHANNEL_KIND_CAMERA
    DT_CHANNEL_STATE state;
    uint8_t reserved[32];
} DT_CHANNEL_PARAM;

// A named weekly recording schedule. Only the key and the name are interpreted here; the schedule
// editor owns the rest. 2,164 bytes.
typedef struct __tagDtSchedulesInfo {
    char key[48];
    char name[64]; // the built-in schedule is DT_SCHEDULE_ALWAYS
    uint8_t body[2048];
    int32_t tail;
} DT_SCHEDULES_INFO;

// One channel's recording and storage settings. 3,408 bytes.
typedef struct __tagDtStorageInfo {
    char channelGuid[48];
    char recordPath[256];
    char recordPathNonUnc[256];
    char archivePath[256];
    char archivePathNonUnc[256];
    int32_t reservedValues1[3]; // 10, 10, 10
    int32_t retentionMinutes;
    int32_t recordMode; // DT_RECORD_MODE_...
    uint8_t preRecord;
    uint8_t postRecord;
    uint8_t alignment[2]; // the compiler's padding made explicit so writers zero it
    int32_t preRecordSeconds;
    int32_t postRecordSeconds;
    int32_t reservedValues2[4]; // 10, 10, 10, 10
    uint8_t reservedFlag1; // 1
    uint8_t reservedFlag2; // 1
    char reservedText1[48];
    char reservedText2[50];
    DT_SCHEDULES_INFO schedule;
    int32_t reservedValue3; // 300
    int32_t recordStream; // 0 main, 1 sub, 2 third
    uint8_t reserved[16];
} DT_STORAGE_INFO;

// One daily archiving time. 64 bytes.
typedef struct __tagDtArchiveinfo {
    char key[48];
    char time[16]; // "hh:mm:ss"
} DT_ARCHIVE_INFO;

// A user account. 460 bytes.
typedef struct __tagDtUserInfo {
    char guid[48];
    uint8_t reserved1[96];
    char name[80];
    char password[80]; // in only: the data-access layer keeps a hash and reads back empty
    int32_t userType; // DT_USER_...
    uint8_t reserved2[96];
    char accessGuid[48]; // copy of the user key
    uint8_t editSharedViews;
    uint8_t editPrivateViews;
    uint8_t liveView;
    uint8_t playback;
    uint8_t editViews;
    uint8_t managementAccess;
    uint8_t reserved3[2];
} DT_USER_INFO;

// One user's rights on one channel: 163 bytes without gaps, arrays have a stride of 163.
#pragma pack(push, 1)
typedef struct __tagDtUserChannelRights {
    char key[48];
    char channelGuid[48];
    char userGuid[48];
    uint8_t cameraAccess;
    uint8_t aviExport;
    uint8_t flags146[2];
    uint8_t liveView;
    uint8_t playback;
    uint8_t ptzControl;
    uint8_t flags151[6];
    uint8_t manualRecord;
    uint8_t flags158[4];
    uint8_t alarms;
} DT_USER_CHANNEL_RIGHTS;
#pragma pack(pop)

// The recording server's access settings. 192 bytes.
typedef struct __tagDtServerInfo {
    char key[48];
    char name[96];
    int32_t localPort;
    uint8_t internetAccess; // nonzero on
    char internetAddress[35];
    int32_t internetPort;
    int32_t maxClients;
} DT_SERVER_INFO;

// View-group chain, written in one call: group -> views -> layouts -> cells.
typedef struct __tagDtViewCellItem {
    char guid[48];
    char parentGuid[48]; // the cell's guid
} DT_VIEW_CELL_ITEM;

typedef struct __tagDtViewCell {
    char guid[48];
    char layoutGuid[48];
    uint8_t reserved1[64];
    int32_t index; // 0-3 in a 2x2 layout
    uint8_t reserved2[4];
    DT_VIEW_CELL_ITEM item;
    uint8_t reserved3[1156];
} DT_VIEW_CELL;

typedef struct __tagDtViewLayout {
    char guid[48];
    char viewGuid[48];
    char name[64];
    int32_t value160; // written 1
    int32_t value164; // written 0
    DT_VIEW_CELL *cells;
    int32_t cellCount;
    uint8_t reserved[16];
} DT_VIEW_LAYOUT;

typedef struct __tagDtViewData {
    char guid[48];
    char groupGuid[48];
    char name[112];
    DT_VIEW_LAYOUT *layouts;
    int32_t layoutCount;
} DT_VIEW_DATA;

typedef struct __tagDtViewGroup {
    char guid[48];
    char ownerGuid[48];
    uint8_t value96; // written 0
    char name[67];
    int32_t groupKind; // 3 for the group created with a user
    int32_t creationTime; // seconds from 1970-01-01 00:00:00 local time to local now
    char ownerName[48];
    DT_VIEW_DATA *views;
    int32_t viewCount;
} DT_VIEW_GROUP;

// Lists returned by data-access reads: a count and one array with the record's own stride.
// A list belongs to the caller until it is handed to the matching Release...List call.
typedef struct __tagDtDeviceParamList {
    int32_t count;
    DT_DEVICE_PARAM *items;
} DT_DEVICE_PARAM_LIST;

typedef struct __tagDtChannelParamList {
    int32_t count;
    DT_CHANNEL_PARAM *items;
} DT_CHANNEL_PARAM_LIST;

typedef struct __tagDtStorageInfoList {
    int32_t count;
    DT_STORAGE_INFO *items;
} DT_STORAGE_INFO_LIST;

typedef struct __tagDtSchedulesInfoList {
    int32_t count;
    DT_SCHEDULES_INFO *items;
} DT_SCHEDULES_INFO_LIST;

typedef struct __tagDtUserInfoList {
    int32_t count;
    DT_USER_INFO *items;
} DT_USER_INFO_LIST;

typedef struct __tagDtUserChannelRightsList {
    int32_t count;
    DT_USER_CHANNEL_RIGHTS *items;
} DT_USER_CHANNEL_RIGHTS_LIST;

typedef struct __tagDtServerInfoList {
    int32_t count;
    DT_SERVER_INFO *items;
} DT_SERVER_INFO_LIST;

typedef struct __tagDtArchiveInfoList {
    int32_t count;
    DT_ARCHIVE_INFO *items;
} DT_ARCHIVE_INFO_LIST;

// View groups as their read hands them out: each group's `views` points at its views inside the
// same list (`viewCount` of them); the views carry no layouts (null, 0).
typedef struct __tagDtViewGroupList {
    int32_t count;
    DT_VIEW_GROUP *items;
} DT_VIEW_GROUP_LIST;

// ---- Monitor client records ----

// One alarm as the monitor logic hands it to the alarm page's store, which copies it whole.
// 648 bytes. The monitor logic fills it from a device's alarm callback (three values).
typedef struct __tagDtAlarmData {
    char deviceGuid[48]; // key of the device that raised the alarm
    int32_t channel; // the callback's second value (the channel index on the device)
    char guid[104]; // the alarm's own key, NUL-terminated (filled outside: read with a bound)
    int32_t alarmType; // the callback's first value
    int32_t value3; // the callback's third value
    int32_t reserved1;
    int64_t time; // seconds since 1970-01-01 UTC when the monitor received it
    char deviceName[64]; // NUL-terminated UTF-8, for display
    uint8_t reserved2[408];
} DT_ALARM_DATA;

// A view as the monitor's trees carry it. The flag at byte 180 marks the views reported as one
// set (nonzero); no stored field carries it, so views read from the database have 0.
typedef struct __tagDtViewInfo {
    char guid[48]; // the view's key, NUL-terminated
    char name[112]; // NUL-terminated UTF-8
    uint8_t reserved[20];
    int32_t flag;
} DT_VIEW_INFO;

// An event of the monitor logic: opaque to the pages that pass it on.
struct __tagDtEventInfo;

// ---- Media records ----
// Frames, recorded files and recording parameters cross the boundaries between the SDK, the
// network layer, the codec layer and their callers, so their offsets are fixed and asserted.

// Codec codes of the media header (byte 9).
enum __enumDtMediaCodec {
    DT_CODEC_H264 = 0x60,
    DT_CODEC_H265 = 0x96,
};

// Flags of the media header (byte 8).
enum __enumDtMediaFlags {
    DT_MEDIA_KEY_FRAME = 1, // the access unit starts a picture that decodes on its own (IDR)
};

// Our media header: 32 bytes in front of every frame, little-endian. A sender zeroes the
// reserved bytes; a reader relies on no field beyond those it needs.
typedef struct __tagDtMediaHeader {
    uint32_t frameNumber; // counts the frames of one stream from 0
    uint16_t width; // pixels, 0 when the sender does not know
    uint16_t height;
    uint8_t flags; // DT_MEDIA_...
    uint8_t codec; // DT_CODEC_...
    uint16_t frameRate; // frames per second, 0 when the sender does not know
    uint32_t reserved1;
    int64_t timeStamp; // milliseconds of stream time, from 0 at the stream's first frame
    uint8_t reserved2[8];
} DT_MEDIA_HEADER;

// One media frame: one access unit in Annex B (start codes included). 104 bytes.
// The display key (vendor, type) picks the codec layer's display module; frames from a device
// carry the device's manufacturer code and device type.
typedef struct __tagDtFrameInfo {
    int32_t vendor; // display key: manufacturer code
    int32_t type; // display key: device type
    DT_MEDIA_HEADER header;
    uint8_t reserved1[32];
    const uint8_t *data; // the access unit; lives for the call that hands the frame on
    uint8_t reserved2[8];
    int32_t length; // bytes at data
    int32_t lengths[3]; // further lengths counted with `length` in the data rate; 0 here
} DT_FRAME_INFO;

// One recorded file of a device. 1,456 bytes. The SDK copies it whole and reads none of it.
typedef struct __tagDtRecordFile {
    int32_t channel; // 0-based channel of the device
    uint8_t reserved1[4];
    int64_t startTime; // seconds since 1970-01-01 UTC
    int64_t endTime;
    int32_t frames; // access units in the file
    uint8_t reserved2[4];
    int64_t bytes; // access-unit bytes in the file
    char name[256]; // the device's name for the file; a playback names its files by it
    uint8_t reserved3[1160];
} DT_RECORD_FILE;

// A playback or download request. 88 bytes (the record pointer keeps its natural alignment).
// The file records are copied inside every call that receives the request.
typedef struct __tagDtPlaybackRequest {
    char key[72]; // NUL-terminated key text, at most 71 characters; names the playback
    int32_t count; // file records at files, played in order
    uint8_t reserved1[4];
    const DT_RECORD_FILE *files;
} DT_PLAYBACK_REQUEST;

// Playback control, for the remote playback and the local player alike. 80 bytes.
enum __enumDtPlaybackCommand {
    DT_PLAYBACK_PAUSE = 1,
    DT_PLAYBACK_RESUME = 2,
    DT_PLAYBACK_SPEED = 3, // speed in percent of real time
};
typedef struct __tagDtPlaybackControl {
    char key[72]; // key of the playback to control, NUL-terminated within these bytes
    int32_t command; // DT_PLAYBACK_...
    int32_t percent; // DT_PLAYBACK_SPEED: 1 to 1,600
} DT_PLAYBACK_CONTROL;

// A record search: the files of a channel that overlap [startTime, endTime]. The network layer
// copies the request inside the call and writes up to `capacity` records to `files` before its
// one answer, whose value is the number written (or negative); the caller keeps `files` until
// then.
typedef struct __tagDtRecordSearch {
    int64_t startTime; // seconds since 1970-01-01 UTC
    int64_t endTime;
    int32_t capacity; // records `files` holds
    uint8_t reserved1[4];
    DT_RECORD_FILE *files;
} DT_RECORD_SEARCH;

// Local recording parameters. 1,036 bytes.
typedef struct __tagDtRecordParam {
    char path[1024]; // output file, NUL-terminated; created, never overwritten
    int32_t reserved[3];
} DT_RECORD_PARAM;

// ---- Layout, checked at compile time ----

#define DT_ASSERT_SIZE(type, size) static_assert(sizeof(type) == (size), #type " size")
#define DT_ASSERT_AT(type, field, offset)                                                          \
    static_assert(offsetof(type, field) == (offset), #type "::" #field " offset")

DT_ASSERT_SIZE(DT_DEVICE_PARAM, 1432);
DT_ASSERT_AT(DT_DEVICE_PARAM, guid, 0);
DT_ASSERT_AT(DT_DEVICE_PARAM, ownerGuid, 48);
DT_ASSERT_AT(DT_DEVICE_PARAM, vendor, 96);
DT_ASSERT_AT(DT_DEVICE_PARAM, deviceType, 100);
DT_ASSERT_AT(DT_DEVICE_PARAM, reserved1, 104);
DT_ASSERT_AT(DT_DEVICE_PARAM, serial, 108);
DT_ASSERT_AT(DT_DEVICE_PARAM, name, 132);
DT_ASSERT_AT(DT_DEVICE_PARAM, address, 196);
DT_ASSERT_AT(DT_DEVICE_PARAM, port, 1220);
DT_ASSERT_AT(DT_DEVICE_PARAM, httpPort, 1224);
DT_ASSERT_AT(DT_DEVICE_PARAM, rtspPort, 1228);
DT_ASSERT_AT(DT_DEVICE_PARAM, user, 1232);
DT_ASSERT_AT(DT_DEVICE_PARAM, password, 1296);
DT_ASSERT_AT(DT_DEVICE_PARAM, reserved2, 1360);
DT_ASSERT_AT(DT_DEVICE_PARAM, channelCount, 1412);
DT_ASSERT_AT(DT_DEVICE_PARAM, netValue, 1416);
DT_ASSERT_AT(DT_DEVICE_PARAM, reserved3, 1420);

DT_ASSERT_SIZE(DT_DEVICE_NET_PARAM, 1392);
DT_ASSERT_AT(DT_DEVICE_NET_PARAM, vendor, 0);
DT_ASSERT_AT(DT_DEVICE_NET_PARAM, deviceType, 4);
DT_ASSERT_AT(DT_DEVICE_NET_PARAM, serial, 8);
DT_ASSERT_AT(DT_DEVICE_NET_PARAM, mask, 32);
DT_ASSERT_AT(DT_DEVICE_NET_PARAM, gateway, 48);
DT_ASSERT_AT(DT_DEVICE_NET_PARAM, name, 64);
DT_ASSERT_AT(DT_DEVICE_NET_PARAM, ip, 128);
DT_ASSERT_AT(DT_DEVICE_NET_PARAM, httpPort, 1152);
DT_ASSERT_AT(DT_DEVICE_NET_PARAM, rtspPort, 1156);
DT_ASSERT_AT(DT_DEVICE_NET_PARAM, dns, 1160);
DT_ASSERT_AT(DT_DEVICE_NET_PARAM, channelCount, 1192);
DT_ASSERT_AT(DT_DEVICE_NET_PARAM, dhcp, 1196);
DT_ASSERT_AT(DT_DEVICE_NET_PARAM, reserved1, 1197);
DT_ASSERT_AT(DT_DEVICE_NET_PARAM, deviceValue, 1200);
DT_ASSERT_AT(DT_DEVICE_NET_PARAM, reserved2, 1204);

DT_ASSERT_SIZE(DT_CHANNEL_STATE, 76);
DT_ASSERT_SIZE(DT_CHANNEL_PARAM, 276);
DT_ASSERT_AT(DT_CHANNEL_PARAM, key, 0);
DT_ASSERT_AT(DT_CHANNEL_PARAM, deviceKey, 48);
DT_ASSERT_AT(DT_CHANNEL_PARAM, name, 96);
DT_ASSERT_AT(DT_CHANNEL_PARAM, index, 160);
DT_ASSERT_AT(DT_CHANNEL_PARAM, kind, 164);
DT_ASSERT_AT(DT_CHANNEL_PARAM, state, 168);
DT_ASSERT_AT(DT_CHANNEL_PARAM, state.key, 168);
DT_ASSERT_AT(DT_CHANNEL_PARAM, state.value0, 216);
DT_ASSERT_AT(DT_CHANNEL_PARAM, state.disabled, 220);
DT_ASSERT_AT(DT_CHANNEL_PARAM, state.created, 224);
DT_ASSERT_AT(DT_CHANNEL_PARAM, state.value225, 225);
DT_ASSERT_AT(DT_CHANNEL_PARAM, state.reserved1, 226);
DT_ASSERT_AT(DT_CHANNEL_PARAM, state.reserved2, 228);
DT_ASSERT_AT(DT_CHANNEL_PARAM, reserved, 244);

DT_ASSERT_SIZE(DT_SCHEDULES_INFO, 2164);
DT_ASSERT_AT(DT_SCHEDULES_INFO, key, 0);
DT_ASSERT_AT(DT_SCHEDULES_INFO, name, 48);
DT_ASSERT_AT(DT_SCHEDULES_INFO, tail, 2160);

DT_ASSERT_SIZE(DT_STORAGE_INFO, 3408);
DT_ASSERT_AT(DT_STORAGE_INFO, channelGuid, 0);
DT_ASSERT_AT(DT_STORAGE_INFO, recordPath, 48);
DT_ASSERT_AT(DT_STORAGE_INFO, recordPathNonUnc, 304);
DT_ASSERT_AT(DT_STORAGE_INFO, archivePath, 560);
DT_ASSERT_AT(DT_STORAGE_INFO, archivePathNonUnc, 816);
DT_ASSERT_AT(DT_STORAGE_INFO, reservedValues1, 1072);
DT_ASSERT_AT(DT_STORAGE_INFO, retentionMinutes, 1084);
DT_ASSERT_AT(DT_STORAGE_INFO, recordMode, 1088);
DT_ASSERT_AT(DT_STORAGE_INFO, preRecord, 1092);
DT_ASSERT_AT(DT_STORAGE_INFO, postRecord, 1093);
DT_ASSERT_AT(DT_STORAGE_INFO, alignment, 1094);
DT_ASSERT_AT(DT_STORAGE_INFO, preRecordSeconds, 1096);
DT_ASSERT_AT(DT_STORAGE_INFO, postRecordSeconds, 1100);
DT_ASSERT_AT(DT_STORAGE_INFO, reservedValues2, 1104);
DT_ASSERT_AT(DT_STORAGE_INFO, reservedFlag1, 1120);
DT_ASSERT_AT(DT_STORAGE_INFO, reservedFlag2, 1121);
DT_ASSERT_AT(DT_STORAGE_INFO, reservedText1, 1122);
DT_ASSERT_AT(DT_STORAGE_INFO, reservedText2, 1170);
DT_ASSERT_AT(DT_STORAGE_INFO, schedule, 1220);
DT_ASSERT_AT(DT_STORAGE_INFO, schedule.name, 1268);
DT_ASSERT_AT(DT_STORAGE_INFO, reservedValue3, 3384);
DT_ASSERT_AT(DT_STORAGE_INFO, recordStream, 3388);
DT_ASSERT_AT(DT_STORAGE_INFO, reserved, 3392);

DT_ASSERT_SIZE(DT_ARCHIVE_INFO, 64);
DT_ASSERT_AT(DT_ARCHIVE_INFO, key, 0);
DT_ASSERT_AT(DT_ARCHIVE_INFO, time, 48);

DT_ASSERT_SIZE(DT_USER_INFO, 460);
DT_ASSERT_AT(DT_USER_INFO, guid, 0);
DT_ASSERT_AT(DT_USER_INFO, reserved1, 48);
DT_ASSERT_AT(DT_USER_INFO, name, 144);
DT_ASSERT_AT(DT_USER_INFO, password, 224);
DT_ASSERT_AT(DT_USER_INFO, userType, 304);
DT_ASSERT_AT(DT_USER_INFO, reserved2, 308);
DT_ASSERT_AT(DT_USER_INFO, accessGuid, 404);
DT_ASSERT_AT(DT_USER_INFO, editSharedViews, 452);
DT_ASSERT_AT(DT_USER_INFO, editPrivateViews, 453);
DT_ASSERT_AT(DT_USER_INFO, liveView, 454);
DT_ASSERT_AT(DT_USER_INFO, playback, 455);
DT_ASSERT_AT(DT_USER_INFO, editViews, 456);
DT_ASSERT_AT(DT_USER_INFO, managementAccess, 457);
DT_ASSERT_AT(DT_USER_INFO, reserved3, 458);

DT_ASSERT_SIZE(DT_USER_CHANNEL_RIGHTS, 163);
static_assert(alignof(DT_USER_CHANNEL_RIGHTS) == 1, "rights records are packed");
DT_ASSERT_AT(DT_USER_CHANNEL_RIGHTS, key, 0);
DT_ASSERT_AT(DT_USER_CHANNEL_RIGHTS, channelGuid, 48);
DT_ASSERT_AT(DT_USER_CHANNEL_RIGHTS, userGuid, 96);
DT_ASSERT_AT(DT_USER_CHANNEL_RIGHTS, cameraAccess, 144);
DT_ASSERT_AT(DT_USER_CHANNEL_RIGHTS, aviExport, 145);
DT_ASSERT_AT(DT_USER_CHANNEL_RIGHTS, flags146, 146);
DT_ASSERT_AT(DT_USER_CHANNEL_RIGHTS, liveView, 148);
DT_ASSERT_AT(DT_USER_CHANNEL_RIGHTS, playback, 149);
DT_ASSERT_AT(DT_USER_CHANNEL_RIGHTS, ptzControl, 150);
DT_ASSERT_AT(DT_USER_CHANNEL_RIGHTS, flags151, 151);
DT_ASSERT_AT(DT_USER_CHANNEL_RIGHTS, manualRecord, 157);
DT_ASSERT_AT(DT_USER_CHANNEL_RIGHTS, flags158, 158);
DT_ASSERT_AT(DT_USER_CHANNEL_RIGHTS, alarms, 162);

DT_ASSERT_SIZE(DT_SERVER_INFO, 192);
DT_ASSERT_AT(DT_SERVER_INFO, key, 0);
DT_ASSERT_AT(DT_SERVER_INFO, name, 48);
DT_ASSERT_AT(DT_SERVER_INFO, localPort, 144);
DT_ASSERT_AT(DT_SERVER_INFO, internetAccess, 148);
DT_ASSERT_AT(DT_SERVER_INFO, internetAddress, 149);
DT_ASSERT_AT(DT_SERVER_INFO, internetPort, 184);
DT_ASSERT_AT(DT_SERVER_INFO, maxClients, 188);

DT_ASSERT_SIZE(DT_VIEW_CELL, 1420);
DT_ASSERT_AT(DT_VIEW_CELL, guid, 0);
DT_ASSERT_AT(DT_VIEW_CELL, layoutGuid, 48);
DT_ASSERT_AT(DT_VIEW_CELL, reserved1, 96);
DT_ASSERT_AT(DT_VIEW_CELL, index, 160);
DT_ASSERT_AT(DT_VIEW_CELL, reserved2, 164);
DT_ASSERT_AT(DT_VIEW_CELL, item.guid, 168);
DT_ASSERT_AT(DT_VIEW_CELL, item.parentGuid, 216);
DT_ASSERT_AT(DT_VIEW_CELL, reserved3, 264);

DT_ASSERT_SIZE(DT_MEDIA_HEADER, 32);
DT_ASSERT_AT(DT_MEDIA_HEADER, frameNumber, 0);
DT_ASSERT_AT(DT_MEDIA_HEADER, width, 4);
DT_ASSERT_AT(DT_MEDIA_HEADER, height, 6);
DT_ASSERT_AT(DT_MEDIA_HEADER, flags, 8);
DT_ASSERT_AT(DT_MEDIA_HEADER, codec, 9);
DT_ASSERT_AT(DT_MEDIA_HEADER, frameRate, 10);
DT_ASSERT_AT(DT_MEDIA_HEADER, timeStamp, 16);

DT_ASSERT_SIZE(DT_FRAME_INFO, 104);
DT_ASSERT_AT(DT_FRAME_INFO, vendor, 0);
DT_ASSERT_AT(DT_FRAME_INFO, type, 4);
DT_ASSERT_AT(DT_FRAME_INFO, header, 8);
DT_ASSERT_AT(DT_FRAME_INFO, header.codec, 17);
DT_ASSERT_AT(DT_FRAME_INFO, data, 72);
DT_ASSERT_AT(DT_FRAME_INFO, length, 88);
DT_ASSERT_AT(DT_FRAME_INFO, lengths, 92);

DT_ASSERT_SIZE(DT_RECORD_FILE, 1456);
DT_ASSERT_AT(DT_RECORD_FILE, channel, 0);
DT_ASSERT_AT(DT_RECORD_FILE, startTime, 8);
DT_ASSERT_AT(DT_RECORD_FILE, endTime, 16);
DT_ASSERT_AT(DT_RECORD_FILE, frames, 24);
DT_ASSERT_AT(DT_RECORD_FILE, bytes, 32);
DT_ASSERT_AT(DT_RECORD_FILE, name, 40);
DT_ASSERT_AT(DT_RECORD_FILE, reserved3, 296);

DT_ASSERT_SIZE(DT_PLAYBACK_REQUEST, 88);
DT_ASSERT_AT(DT_PLAYBACK_REQUEST, key, 0);
DT_ASSERT_AT(DT_PLAYBACK_REQUEST, count, 72);
DT_ASSERT_AT(DT_PLAYBACK_REQUEST, files, 80);

DT_ASSERT_SIZE(DT_PLAYBACK_CONTROL, 80);
DT_ASSERT_AT(DT_PLAYBACK_CONTROL, command, 72);
DT_ASSERT_AT(DT_PLAYBACK_CONTROL, percent, 76);

DT_ASSERT_SIZE(DT_RECORD_SEARCH, 32);
DT_ASSERT_AT(DT_RECORD_SEARCH, startTime, 0);
DT_ASSERT_AT(DT_RECORD_SEARCH, endTime, 8);
DT_ASSERT_AT(DT_RECORD_SEARCH, capacity, 16);
DT_ASSERT_AT(DT_RECORD_SEARCH, files, 24);

DT_ASSERT_SIZE(DT_RECORD_PARAM, 1036);
DT_ASSERT_AT(DT_RECORD_PARAM, path, 0);
DT_ASSERT_AT(DT_RECORD_PARAM, reserved, 1024);

DT_ASSERT_SIZE(DT_ALARM_DATA, 648);
DT_ASSERT_AT(DT_ALARM_DATA, deviceGuid, 0);
DT_ASSERT_AT(DT_ALARM_DATA, channel, 48);
DT_ASSERT_AT(DT_ALARM_DATA, guid, 52);
DT_ASSERT_AT(DT_ALARM_DATA, alarmType, 156);
DT_ASSERT_AT(DT_ALARM_DATA, value3, 160);
DT_ASSERT_AT(DT_ALARM_DATA, reserved1, 164);
DT_ASSERT_AT(DT_ALARM_DATA, time, 168);
DT_ASSERT_AT(DT_ALARM_DATA, deviceName, 176);
DT_ASSERT_AT(DT_ALARM_DATA, reserved2, 240);

DT_ASSERT_SIZE(DT_VIEW_INFO, 184);
DT_ASSERT_AT(DT_VIEW_INFO, guid, 0);
DT_ASSERT_AT(DT_VIEW_INFO, name, 48);
DT_ASSERT_AT(DT_VIEW_INFO, reserved, 160);
DT_ASSERT_AT(DT_VIEW_INFO, flag, 180);

// The pointer-holding records: their pointer-free prefix keeps its offsets everywhere.
DT_ASSERT_AT(DT_VIEW_LAYOUT, guid, 0);
DT_ASSERT_AT(DT_VIEW_LAYOUT, viewGuid, 48);
DT_ASSERT_AT(DT_VIEW_LAYOUT, name, 96);
DT_ASSERT_AT(DT_VIEW_LAYOUT, value160, 160);
DT_ASSERT_AT(DT_VIEW_LAYOUT, value164, 164);
DT_ASSERT_AT(DT_VIEW_LAYOUT, cells, 168);

DT_ASSERT_AT(DT_VIEW_DATA, guid, 0);
DT_ASSERT_AT(DT_VIEW_DATA, groupGuid, 48);
DT_ASSERT_AT(DT_VIEW_DATA, name, 96);
DT_ASSERT_AT(DT_VIEW_DATA, layouts, 208);

DT_ASSERT_AT(DT_VIEW_GROUP, guid, 0);
DT_ASSERT_AT(DT_VIEW_GROUP, ownerGuid, 48);
DT_ASSERT_AT(DT_VIEW_GROUP, value96, 96);
DT_ASSERT_AT(DT_VIEW_GROUP, name, 97);
DT_ASSERT_AT(DT_VIEW_GROUP, groupKind, 164);
DT_ASSERT_AT(DT_VIEW_GROUP, creationTime, 168);
DT_ASSERT_AT(DT_VIEW_GROUP, ownerName, 172);

// With 32-bit pointers the chain would have the sizes peers of a 32-bit build expect.
static_assert(sizeof(void *) != 4 || sizeof(DT_VIEW_GROUP) == 228, "view group size");
static_assert(sizeof(void *) != 4 || sizeof(DT_VIEW_DATA) == 216, "view data size");
static_assert(sizeof(void *) != 4 || sizeof(DT_VIEW_LAYOUT) == 192, "view layout size");

#undef DT_ASSERT_SIZE
#undef DT_ASSERT_AT
