#pragma once
// The only way text goes into or comes out of a fixed-width record field.
//
// A field of N bytes holds at most N-1 bytes of UTF-8 and a NUL. Writing cuts an overlong text
// before the character that would cross the limit (never inside a multi-byte sequence) and zeroes
// every byte after the text, so a shorter text written over a longer one leaves no trace of it.
// Reading never looks past the field, so a field without a terminator (a corrupt row, a device's
// answer) reads as its N bytes.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstring>

namespace DtText {

// Number of bytes of `utf8` that fit a field of `width` bytes with its terminator, cut at a
// character boundary.
inline std::size_t fittingLength(const QByteArray &utf8, std::size_t width)
{
    if (width == 0)
        return 0;
    std::size_t length = static_cast<std::size_t>(utf8.size());
    if (length <= width - 1)
        return length;
    length = width - 1;
    // Step back while the first byte left out continues a sequence: that character would be split.
    while (length > 0 && (static_cast<unsigned char>(utf8.at(length)) & 0xC0) == 0x80)
        --length;
    return length;
}

inline void setBytes(char *field, std::size_t width, const QByteArray &utf8)
{
    if (width == 0)
        return;
    const std::size_t length = fittingLength(utf8, width);
    std::memset(field, 0, width);
    std::memcpy(field, utf8.constData(), length);
}

inline void set(char *field, std::size_t width, const QString &text)
{
    setBytes(field, width, text.toUtf8());
}

template<std::size_t N>
inline void set(char (&field)[N], const QString &text)
{
    set(field, N, text);
}

template<std::size_t N>
inline void setBytes(char (&field)[N], const QByteArray &utf8)
{
    setBytes(field, N, utf8);
}

inline QByteArray bytes(const char *field, std::size_t width)
{
    return QByteArray(field, static_cast<qsizetype>(qstrnlen(field, static_cast<uint>(width))));
}

inline QString get(const char *field, std::size_t width)
{
    return QString::fromUtf8(bytes(field, width));
}

template<std::size_t N>
inline QString get(const char (&field)[N])
{
    return get(field, N);
}

template<std::size_t N>
inline QByteArray bytes(const char (&field)[N])
{
    return bytes(field, N);
}

} // namespace DtText
