#pragma once
// Wire format of the device protocol (PROTOCOL.md beside this file), shared by the network-access
// layer and the device simulator so that both sides frame and parse the same bytes.

#include "dtrecords.h"
#include "dttextfield.h"

#include <QByteArray>
#include <QtEndian>

#include <cstdint>
#include <cstring>

namespace MariskProtocol {

constexpr int HeaderSize = 12; // u32 length, u16 op, u16 reserved, u32 seq
constexpr quint32 MaxBody = 64u * 1024u * 1024u; // length field limit, header rest included
constexpr int TextWidth = 64; // user and password fields of HELLO and LOGIN
constexpr int SerialWidth = 24; // the device serial a greeting through the P2P relay ends with

enum Op : quint16 {
    OpHello = 1,
    OpLogin = 2,
    OpLogout = 3,
    OpHeartbeat = 4,
    OpVersion = 5,
    OpParam = 6,
    OpBye = 7,
    // Streams and device commands (PROTOCOL.md, "Media").
    OpOpenStream = 8,
    OpCloseStream = 9,
    OpCredit = 10, // not answered
    OpPlaybackControl = 11,
    OpSearchRecord = 12,
    OpSubscription = 13,
    OpPtz = 14,
    OpManualRecord = 15,
    OpPicture = 16,
    OpAnswer = 0x101,
    OpEvent = 0x102,
    OpMedia = 0x103,
    OpStreamEnd = 0x104,
    OpAlarm = 0x105,
};

constexpr qint32 HelloAuthenticate = 1;

// Requests carried by OpParam.
enum Operation : qint32 {
    SetStorage = 1,
    GetStorage = 2,
    SetChannelSchedule = 3,
    GetChannelSchedule = 4,
    SetUser = 5,
    GetUser = 6,
    SetChannelRights = 7,
    GetChannelRights = 8,
    SetDevice = 9,
    GetDevice = 10,
    SetSchedules = 11,
    GetSchedules = 12,
    SetServer = 13,
    GetServer = 14,
    GetViewGroupInfo = 15,
    SetViewGroupData = 16,
    GetViewGroupData = 17,
    GetUserRightsInfo = 18,
    SetArchive = 19,
    GetArchive = 20,
    SetEventInfo = 21,
    GetEventInfo = 22,
    SetNet = 23,
    GetNet = 24,
};

inline bool isPush(qint32 operation)
{
    switch (operation) {
    case SetStorage:
    case SetChannelSchedule:
    case SetUser:
    case SetChannelRights:
    case SetDevice:
    case SetSchedules:
    case SetServer:
    case SetViewGroupData:
    case SetArchive:
    case SetEventInfo:
    case SetNet:
        return true;
    default:
        return false;
    }
}

// Results the server puts into an answer.
constexpr qint32 ResultOk = 0;
constexpr qint32 ResultMalformed = -1;
constexpr qint32 ResultRefused = -2;

// Bytes per record for a request type, 0 when the type carries no records.
inline int recordSize(int requestType)
{
    switch (requestType) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 6:
        return int(sizeof(DT_DEVICE_PARAM));
    case 101:
    case 102:
    case 103:
    case 104:
    case 105:
        return int(sizeof(DT_STORAGE_INFO));
    case 301:
    case 302:
    case 303:
    case 385:
        return int(sizeof(DT_SCHEDULES_INFO));
    case 401:
    case 402:
    case 403:
    case 404:
    case 405:
        return int(sizeof(DT_USER_INFO));
    case 501:
    case 502:
    case 503:
    case 504:
    case 505:
        return int(sizeof(DT_USER_CHANNEL_RIGHTS));
    case 802:
    case 805:
        return int(sizeof(DT_SERVER_INFO));
    case 901:
    case 902:
        return int(sizeof(DT_DEVICE_NET_PARAM));
    case 1001:
    case 1003:
    case 1005:
        return int(sizeof(DT_ARCHIVE_INFO));
    default:
        return 0;
    }
}

// The answer types of the LAN search; a parameter answer repeats its request type, so requests
// of these types would be read as search results by a caller sharing one callback.
inline bool isSearchAnswerType(int requestType)
{
    return requestType == 7 || requestType == 8;
}

// ---- Frames ----

struct Frame
{
    quint16 op = 0;
    quint32 seq = 0;
    QByteArray payload;
};

// The header of a frame whose payload has `payloadSize` bytes.
inline QByteArray encodeHeader(quint16 op, quint32 seq, qsizetype payloadSize)
{
    QByteArray header(HeaderSize, Qt::Uninitialized);
    char *p = header.data();
    qToLittleEndian<quint32>(quint32(8 + payloadSize), p);
    qToLittleEndian<quint16>(op, p + 4);
    qToLittleEndian<quint16>(0, p + 6);
    qToLittleEndian<quint32>(seq, p + 8);
    return header;
}

inline QByteArray encodeFrame(quint16 op, quint32 seq, const QByteArray &payload)
{
    return encodeHeader(op, seq, payload.size()) + payload;
}

// Collects bytes from a stream and cuts them into frames. Frames are taken from a read position
// that moves forward; the bytes before it are dropped only when they are at least half of what is
// held, so a burst of small frames costs time in proportion to its size.
class FrameReader
{
public:
    void append(const char *data, qsizetype size)
    {
        if (m_offset > 0 && m_offset * 2 >= m_buffer.size()) {
            m_buffer.remove(0, m_offset);
            m_offset = 0;
        }
        m_buffer.append(data, size);
    }

    // Bytes held that no frame has taken yet.
    qsizetype buffered() const { return m_buffer.size() - m_offset; }

    // Bytes of the frame at the read position, its length field included, once that field is
    // there and holds a length the protocol allows; 0 otherwise.
    qint64 frontFrameSize() const
    {
        if (buffered() < 4)
            return 0;
        const quint32 length = qFromLittleEndian<quint32>(m_buffer.constData() + m_offset);
        return length < 8 || length > MaxBody ? 0 : qint64(length) + 4;
    }

    // Next complete frame into `frame`: true when one was taken. `broken` turns true when the
    // stream holds an impossible length; the link must then be closed.
    bool next(Frame &frame, bool &broken)
    {
        broken = false;
        if (buffered() < 4)
            return false;
        const char *p = m_buffer.constData() + m_offset;
        const quint32 length = qFromLittleEndian<quint32>(p);
        if (length < 8 || length > MaxBody) {
            broken = true;
            return false;
        }
        if (quint64(buffered()) < quint64(length) + 4)
            return false;
        frame.op = qFromLittleEndian<quint16>(p + 4);
        frame.seq = qFromLittleEndian<quint32>(p + 8);
        frame.payload = QByteArray(p + HeaderSize, qsizetype(length) - 8);
        m_offset += qsizetype(length) + 4;
        return true;
    }

private:
    QByteArray m_buffer;
    qsizetype m_offset = 0; // read position: the bytes before it belong to frames already taken
};

// ---- Payload fields ----

class Writer
{
public:
    Writer &i32(qint32 value) { return number(value); }
    Writer &i64(qint64 value) { return number(value); }
    Writer &raw(const void *data, qsizetype size)
    {
        if (size > 0)
            m_data.append(static_cast<const char *>(data), size);
        return *this;
    }
    Writer &raw(const QByteArray &data) { return raw(data.constData(), data.size()); }
    // A fixed-width text field: at most width-1 bytes and zero padding.
    Writer &text(const QByteArray &value, int width)
    {
        QByteArray field(width, '\0');
        DtText::setBytes(field.data(), size_t(width), value);
        m_data.append(field);
        return *this;
    }
    Writer &blob(const QByteArray &value)
    {
        i32(qint32(value.size()));
        return raw(value);
    }
    const QByteArray &data() const { return m_data; }
    void reserve(qsizetype size) { m_data.reserve(size); }

private:
    template<typename T>
    Writer &number(T value)
    {
        char bytes[sizeof(T)];
        qToLittleEndian<T>(value, bytes);
        m_data.append(bytes, qsizetype(sizeof(T)));
        return *this;
    }

    QByteArray m_data;
};

// Reads fields in order; a read past the end, or of a negative size, leaves ok() false and
// yields zeroes (an empty array).
class Reader
{
public:
    explicit Reader(const QByteArray &data)
        : m_data(data)
    {
    }
    qint32 i32() { return number<qint32>(); }
    qint64 i64() { return number<qint64>(); }
    quint8 u8() { return number<quint8>(); }
    quint16 u16() { return number<quint16>(); }
    quint32 u32() { return number<quint32>(); }
    QByteArray raw(qsizetype size)
    {
        if (size < 0) {
            m_ok = false; // a size field the sender made up: the frame is malformed
            return {};
        }
        if (!need(size))
            return {};
        const QByteArray v = m_data.mid(m_pos, size);
        m_pos += size;
        return v;
    }
    // A fixed-width text field up to its first NUL.
    QByteArray text(int width)
    {
        const QByteArray field = raw(width);
        const qsizetype end = field.indexOf('\0');
        return end < 0 ? field : field.left(end);
    }
    QByteArray blob()
    {
        const qint32 size = i32();
        return raw(size);
    }
    QByteArray rest()
    {
        const QByteArray v = m_data.mid(m_pos);
        m_pos = m_data.size();
        return v;
    }
    bool ok() const { return m_ok; }
    bool atEnd() const { return m_pos == m_data.size(); }

private:
    template<typename T>
    T number()
    {
        if (!need(qsizetype(sizeof(T))))
            return 0;
        const T value = qFromLittleEndian<T>(m_data.constData() + m_pos);
        m_pos += qsizetype(sizeof(T));
        return value;
    }
    bool need(qsizetype size)
    {
        if (!m_ok || m_data.size() - m_pos < size) {
            m_ok = false;
            return false;
        }
        return true;
    }
    const QByteArray &m_data;
    qsizetype m_pos = 0;
    bool m_ok = true;
};

// ---- PARAM payload ----

struct ParamRequest
{
    qint32 operation = 0;
    qint32 requestType = 0;
    qint64 p1 = 0;
    qint64 p2 = 0;
    qint32 count = 0;
    qint32 recordSize = 0;
    qint32 count2 = 0;
    qint32 recordSize2 = 0;
    QByteArray records;
    QByteArray records2;
};

inline bool decodeParam(const QByteArray &payload, ParamRequest &request)
{
    Reader in(payload);
    request.operation = in.i32();
    request.requestType = in.i32();
    request.p1 = in.i64();
    request.p2 = in.i64();
    request.count = in.i32();
    request.recordSize = in.i32();
    request.count2 = in.i32();
    request.recordSize2 = in.i32();
    if (!in.ok() || request.count < 0 || request.count2 < 0 || request.recordSize < 0
        || request.recordSize2 < 0)
        return false;
    const qint64 size1 = qint64(request.count) * request.recordSize;
    const qint64 size2 = qint64(request.count2) * request.recordSize2;
    if (size1 > MaxBody || size2 > MaxBody)
        return false;
    request.records = in.raw(qsizetype(size1));
    request.records2 = in.raw(qsizetype(size2));
    return in.ok() && in.atEnd();
}

// ---- Media ----

// What an OpOpenStream asks for.
enum StreamKind : qint32 {
    StreamLive = 1,
    StreamPlayback = 2,
    StreamDownload = 3,
};

// Alarm and event reception: the kind and action of an OpSubscription.
enum SubscriptionKind : qint32 {
    SubscribeAlarm = 1,
    SubscribeEvent = 2,
};
enum SubscriptionAction : qint32 {
    SubscriptionOpen = 1,
    SubscriptionAdd = 2,
    SubscriptionDelete = 3,
    SubscriptionStart = 4,
    SubscriptionStop = 5,
    SubscriptionClose = 6,
};

// Frames a client lets a playback or download stream have in flight when it opens the stream;
// it grants more with OpCredit as it hands frames on.
constexpr qint32 StreamWindow = 32;
constexpr int MediaHeaderSize = int(sizeof(DT_MEDIA_HEADER));
constexpr int RequestDataSize = int(sizeof(DT_PLAYBACK_REQUEST::key));
constexpr int RecordFileSize = int(sizeof(DT_RECORD_FILE));
constexpr int ControlSize = int(sizeof(DT_PLAYBACK_CONTROL));

struct OpenStream
{
    qint32 streamId = 0; // chosen by the client, unique on its link while the stream is open
    qint32 kind = 0; // StreamKind
    qint32 channel = 0;
    qint32 stream = 0; // 0 main stream, 1 sub stream (live view)
    qint32 credits = 0; // playback and download: frames the server may send before more credit
    QByteArray requestData; // playback and download: RequestDataSize bytes, key first
    QByteArray files; // playback and download: count x RecordFileSize bytes
};

inline QByteArray encodeOpenStream(const OpenStream &open)
{
    Writer out;
    out.i32(open.streamId).i32(open.kind).i32(open.channel).i32(open.stream).i32(open.credits);
    if (open.kind == StreamPlayback || open.kind == StreamDownload) {
        QByteArray data = open.requestData.left(RequestDataSize);
        data.append(QByteArray(RequestDataSize - data.size(), '\0'));
        out.raw(data).i32(qint32(open.files.size() / RecordFileSize)).raw(open.files);
    }
    return out.data();
}

inline bool decodeOpenStream(const QByteArray &payload, OpenStream &open)
{
    Reader in(payload);
    open.streamId = in.i32();
    open.kind = in.i32();
    open.channel = in.i32();
    open.stream = in.i32();
    open.credits = in.i32();
    if (!in.ok() || open.credits < 0)
        return false;
    if (open.kind == StreamLive)
        return in.atEnd();
    if (open.kind != StreamPlayback && open.kind != StreamDownload)
        return false;
    open.requestData = in.raw(RequestDataSize);
    const qint32 count = in.i32();
    if (!in.ok() || count < 0 || qint64(count) * RecordFileSize > MaxBody)
        return false;
    open.files = in.raw(qsizetype(count) * RecordFileSize);
    return in.ok() && in.atEnd();
}

// A MEDIA payload: stream id, the media header, then the access unit.
inline QByteArray encodeMedia(
    qint32 streamId, const DT_MEDIA_HEADER &header, const char *unit, qsizetype size)
{
    Writer out;
    out.reserve(4 + MediaHeaderSize + size);
    out.i32(streamId).raw(&header, MediaHeaderSize).raw(unit, size);
    return out.data();
}

// Splits a MEDIA payload; false when it is shorter than its stream id and header. `unit` points
// into `payload`.
inline bool decodeMedia(const QByteArray &payload, qint32 &streamId, DT_MEDIA_HEADER &header,
    const char *&unit, qsizetype &size)
{
    // Field by field through Reader: a fixed-length copy out of the payload trips GCC's bounds
    // checks on the path of an empty array, whatever the length test before it.
    Reader in(payload);
    streamId = in.i32();
    header.frameNumber = in.u32();
    header.width = in.u16();
    header.height = in.u16();
    header.flags = in.u8();
    header.codec = in.u8();
    header.frameRate = in.u16();
    header.reserved1 = in.u32();
    header.timeStamp = in.i64();
    for (uint8_t &byte : header.reserved2)
        byte = in.u8();
    if (!in.ok())
        return false;
    unit = payload.constData() + 4 + MediaHeaderSize;
    size = payload.size() - 4 - MediaHeaderSize;
    return true;
}

// ---- LAN search datagrams ----

constexpr char ProbeMagic[9] = "ORVPROBE";
constexpr char ReplyMagic[9] = "ORVFOUND";
constexpr int ProbeSize = 16;
constexpr int ReplySize = 12 + int(sizeof(DT_DEVICE_NET_PARAM));
constexpr quint16 DefaultSearchPort = 34569;
// TCP port of the P2P relay when MARISK_RELAY_PORT does not name one.
constexpr quint16 DefaultRelayPort = 34571;

// P2P devices are reached through the relay host by their serial, not by an address of their own.
inline bool isP2PDevice(int vendor, int deviceType)
{
    return vendor == 13 && (deviceType == 108 || deviceType == 110);
}

inline QByteArray encodeProbe(quint32 searchId, qint32 vendor)
{
    Writer out;
    out.raw(ProbeMagic, 8).i32(qint32(searchId)).i32(vendor);
    return out.data();
}

inline bool decodeProbe(const QByteArray &datagram, quint32 &searchId, qint32 &vendor)
{
    if (datagram.size() != ProbeSize || std::memcmp(datagram.constData(), ProbeMagic, 8) != 0)
        return false;
    searchId = qFromLittleEndian<quint32>(datagram.constData() + 8);
    vendor = qFromLittleEndian<qint32>(datagram.constData() + 12);
    return true;
}

inline QByteArray encodeReply(quint32 searchId, const DT_DEVICE_NET_PARAM &record)
{
    Writer out;
    out.raw(ReplyMagic, 8).i32(qint32(searchId)).raw(&record, sizeof record);
    return out.data();
}

} // namespace MariskProtocol
