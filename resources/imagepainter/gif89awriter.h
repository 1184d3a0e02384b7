#pragma once
// Writes an animated GIF89a (Qt reads GIF but cannot write it).
//
// All frames share one global colour table built from their exact colours; a picture with more
// than 255 opaque colours is first reduced by dropping low bits of every channel until it fits.
// Pixels with alpha below 128 become the transparent index; the others are blended over
// `matte`, the colour of the ground the picture is meant for, so anti-aliased edges keep their
// look without an alpha channel. Every frame replaces the whole canvas (disposal "restore to
// background") and the animation loops for ever.
//
// The image data is LZW-coded with a clear code before the code table would need wider codes: the
// codes stay one bit wider than a colour index, every code stands for one pixel, and any decoder
// reads it. Pictures this small gain nothing from real LZW compression.

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>

class Gif89aWriter
{
public:
    // `frames` must be non-empty and of one size; `delayCs` is the time per frame in 1/100 s.
    static QByteArray encode(const QList<QImage> &frames, int delayCs, const QColor &matte);
};
