#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ClientSDK {

// What a recording has gathered while it waits for its first key frame: the units, each with its
// own start code, one after the other, and the length of each (oldest first).
struct KeyFrameGathered
{
    std::vector<uint8_t> bytes;
    std::vector<size_t> units;
};

// Gathered data never grows past this: a source that sends parameter sets and SEI but never a key
// frame would otherwise grow it without end. The oldest units go first.
constexpr size_t keyFrameGatherCap = 1024 * 1024;

// The key-frame gate of a local recording: looks at one frame (`codec` is the media header's
// codec code) and gathers what the recording must begin with. True when the gate opens; then
// `gathered` holds the recording's first data. Reads only the `length` bytes at `data`.
// - H.264 (0x60): SEI, SPS and PPS units are gathered, across frames; an IDR unit is appended and
//   opens the gate (the rest of its frame is not gathered); other units are skipped. A unit runs
//   from its start code (three or four bytes, kept whole) to the next start code.
// - H.265 (0x96): a frame that begins with a video parameter set (after a four-byte start code)
//   replaces what was gathered and opens the gate.
// - Any other codec: shut.
bool keyFrameGate(uint8_t codec, const uint8_t *data, size_t length, KeyFrameGathered &gathered,
    size_t cap = keyFrameGatherCap);

} // namespace ClientSDK
