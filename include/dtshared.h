#pragma once
// Shared constants of the suite: the local server's key, result codes, manufacturer and device
// type codes.

#include <cstdint>

// Key of the local recording server: the owner of every device record the console creates and
// the filter that selects the server's devices.
#define DT_OWNER_SERVER_GUID "A1640EAB-F375-4F23-B32C-C0D13CFBE433"

// Name on the end-of-search record of a LAN search.
#define DT_SEARCH_END_NAME "search_device_end"

// The built-in schedule's stored name.
#define DT_SCHEDULE_ALWAYS "ALWAYS"

// Results of the configuration service CDeviceOperation.
enum DtOperationResult {
    DT_OP_OK = 0,
    DT_OP_DATABASE_FAILED = -1, // the database is as before the operation
    DT_OP_SERVER_FAILED = -2, // the database holds the change, the recording server was not told
};

// SDK results: handles are 0 or more. Failures are -1, and -3 only when a stream's decoder does
// not start; results from the network or codec layer are passed on unchanged.
enum DtSdkResult {
    DT_SDK_ERROR = -1,
    DT_SDK_PLAY_FAILED = -3,
};

// Manufacturer (protocol) codes: together with the device type they select an access module.
enum DtVendor {
    DT_VENDOR_OWN = 13, // the maker's own protocol
    DT_VENDOR_ONVIF = 14,
};

enum DtDeviceType {
    DT_DEVTYPE_LOCAL = 50,
    DT_DEVTYPE_DVR = 101,
    DT_DEVTYPE_NVR = 102,
    DT_DEVTYPE_HVR = 106,
    DT_DEVTYPE_XVR = 107,
    DT_DEVTYPE_P2P_IPC = 108,
    DT_DEVTYPE_P2P_NVR = 110,
    DT_DEVTYPE_IPC = 201,
    DT_DEVTYPE_FISHEYE = 208,
    DT_DEVTYPE_RECORDING_SERVER = 902,
};

enum DtUserType {
    DT_USER_SUPER = 1,
    DT_USER_ADMIN = 2, // only types 1 and 2 may log in to the console
    DT_USER_BASIC = 5,
};

enum DtRecordMode {
    DT_RECORD_MODE_ALWAYS = 0,
    DT_RECORD_MODE_NEVER = 1,
    DT_RECORD_MODE_MOTION = 2,
    DT_RECORD_MODE_SCHEDULE = 3,
};

// What a time line's data source reports for one second of a recording (widgets/timeline.h).
// 0 in both means nothing is recorded then. The time line draws types 1, 2 and 5 and modes 1
// and 2; every other value belongs to the data sources and is drawn as nothing. The fixed
// underlying type makes every int a data source writes a valid value. Not DtRecordMode above:
// that one is the storage record's recording mode.
enum __enumDtRecordType : int {
    DT_REC_TYPE_NONE = 0,
};

enum __enumDtRecordMode : int {
    DT_REC_MODE_NONE = 0,
};

// The only channel kind the console writes.
constexpr int32_t DT_CHANNEL_KIND_CAMERA = 200;

// The system holds at most this many channels, stored and new together.
constexpr int DT_MAX_CHANNELS = 256;
