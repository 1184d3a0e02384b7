#include "keyframegate.h"

namespace ClientSDK {

namespace {

constexpr uint8_t codecH264 = 0x60;
constexpr uint8_t codecH265 = 0x96;

// Index of the next 00 00 01 at or after `from`, or `length` when there is none.
size_t findStartCode(const uint8_t *data, size_t length, size_t from)
{
    for (size_t i = from; i + 2 < length; ++i) {
        if (data[i + 2] > 1) {
            i += 2; // no start code can end at or before i + 2
            continue;
        }
        if (data[i] == 0 && data[i + 1] == 0 && data[i + 2] == 1)
            return i;
    }
    return length;
}

// Where the unit whose 00 00 01 is at `code` begins: a zero byte before it makes a four-byte
// start code; otherwise the three-byte code begins the unit (the byte before belongs to the unit
// before). `floor` is the first byte the unit may own.
size_t unitBegin(const uint8_t *data, size_t code, size_t floor)
{
    return code > floor && data[code - 1] == 0 ? code - 1 : code;
}

void append(KeyFrameGathered &gathered, const uint8_t *begin, const uint8_t *end)
{
    gathered.bytes.insert(gathered.bytes.end(), begin, end);
    gathered.units.push_back(static_cast<size_t>(end - begin));
}

// Drops the oldest units until the gathered data fits `cap`; the newest unit always stays.
void trim(KeyFrameGathered &gathered, size_t cap)
{
    size_t size = gathered.bytes.size();
    size_t drop = 0;
    while (size > cap && gathered.units.size() - drop > 1)
        size -= gathered.units[drop++];
    if (drop == 0)
        return;
    const size_t bytes = gathered.bytes.size() - size;
    gathered.bytes.erase(gathered.bytes.begin(), gathered.bytes.begin() + static_cast<long>(bytes));
    gathered.units.erase(gathered.units.begin(), gathered.units.begin() + static_cast<long>(drop));
}

bool gateH264(const uint8_t *data, size_t length, KeyFrameGathered &gathered, size_t cap)
{
    bool open = false;
    size_t pos = 0;
    size_t floor = 0; // bytes before it belong to a unit already handled
    while (length - pos >= 4) {
        const size_t code = findStartCode(data, length, pos);
        const size_t header = code + 3;
        if (header >= length)
            break;
        const size_t begin = unitBegin(data, code, floor);
        const int type = data[header] & 0x1F;
        if (type < 5 || type > 8) {
            pos = header;
            floor = header + 1;
            continue;
        }
        const size_t next = findStartCode(data, length, header + 1);
        const size_t end = next < length ? unitBegin(data, next, header + 1) : length;
        append(gathered, data + begin, data + end);
        if (type == 5) {
            open = true;
            break;
        }
        pos = end;
        floor = end;
    }
    trim(gathered, cap);
    return open;
}

} // namespace

bool keyFrameGate(
    uint8_t codec, const uint8_t *data, size_t length, KeyFrameGathered &gathered, size_t cap)
{
    if (!data)
        return false;
    if (codec == codecH264)
        return gateH264(data, length, gathered, cap);
    if (codec == codecH265 && length > 6 && (data[4] & 0x7E) == 0x40) {
        gathered.bytes.assign(data, data + length);
        gathered.units.assign(1, length);
        return true;
    }
    return false;
}

} // namespace ClientSDK
