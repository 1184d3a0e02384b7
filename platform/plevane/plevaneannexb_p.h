#pragma once
// Annex B helpers of the codec-output layer: NAL units found by their start codes (three or four
// bytes), never read past the buffer's length.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Plevane {

enum class Codec { Unknown, H264, H265 };

// Codec codes of byte 9 of our media header.
constexpr uint8_t kCodecCodeH264 = 0x60;
constexpr uint8_t kCodecCodeH265 = 0x96;

inline Codec codecFromCode(uint8_t code)
{
    return code == kCodecCodeH264 ? Codec::H264
        : code == kCodecCodeH265  ? Codec::H265
                                  : Codec::Unknown;
}

struct NalUnit
{
    size_t start; // offset of the start code
    size_t header; // offset of the NAL header (after the start code)
    size_t end; // offset after the unit (the next start code, or the length)
};

// The NAL units of the buffer; bytes before the first start code belong to none.
inline std::vector<NalUnit> nalUnits(const uint8_t *data, size_t length)
{
    std::vector<NalUnit> units;
    size_t i = 0;
    while (i + 3 <= length) {
        if (data[i] == 0 && data[i + 1] == 0 && data[i + 2] == 1) {
            const size_t start = (i > 0 && data[i - 1] == 0) ? i - 1 : i;
            if (!units.empty())
                units.back().end = start;
            units.push_back({ start, i + 3, length });
            i += 3;
        } else {
            ++i;
        }
    }
    return units;
}

// The codec a stream's first NAL header names: an H.265 parameter set (VPS, SPS or PPS) or an
// H.265 access-unit delimiter, else H.264. Unknown without any NAL unit.
inline Codec codecFromNal(const uint8_t *data, size_t length)
{
    const std::vector<NalUnit> units = nalUnits(data, length);
    if (units.empty() || units.front().header + 2 > length)
        return units.empty() ? Codec::Unknown : Codec::H264;
    const uint8_t b0 = data[units.front().header];
    const uint8_t b1 = data[units.front().header + 1];
    const int h265Type = (b0 >> 1) & 0x3F;
    const bool h265Header = (b0 & 0x81) == 0 && b1 == 0x01;
    if (h265Header && h265Type >= 32 && h265Type <= 35)
        return Codec::H265;
    return Codec::H264;
}

inline int nalType(Codec codec, uint8_t header)
{
    return codec == Codec::H265 ? (header >> 1) & 0x3F : header & 0x1F;
}

// A key picture (H.264 IDR; H.265 IRAP) among the units.
inline bool isKeyNal(Codec codec, int type)
{
    return codec == Codec::H265 ? (type >= 16 && type <= 21) : type == 5;
}

inline bool isParameterSet(Codec codec, int type)
{
    return codec == Codec::H265 ? (type >= 32 && type <= 34) : (type == 7 || type == 8);
}

} // namespace Plevane
