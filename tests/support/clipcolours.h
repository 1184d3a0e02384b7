#pragma once
// Whether a picture shows the test clip: its four quadrant colours at their centres, within a
// tolerance (decoding and scaling move colours a little). Tests that use it link ClipMaker.

#include "clipencoder.h"

#include <QImage>
#include <QSize>
#include <QtGlobal>

namespace TestSupport {

// True when the colour is within the tolerance of the expected one, channel by channel.
inline bool nearColour(QRgb actual, QRgb expected, int tolerance = 24)
{
    return qAbs(qRed(actual) - qRed(expected)) <= tolerance
        && qAbs(qGreen(actual) - qGreen(expected)) <= tolerance
        && qAbs(qBlue(actual) - qBlue(expected)) <= tolerance;
}

// True when `picture` is the clip's picture, filling it.
inline bool showsClipQuadrants(const QImage &picture)
{
    if (picture.isNull())
        return false;
    for (int q = 0; q < ClipPicture::QuadrantCount; ++q) {
        const QPoint at = ClipPicture::quadrantCentre(q, picture.size());
        if (!nearColour(picture.pixel(at), ClipPicture::quadrantColour(q)))
            return false;
    }
    return true;
}

// True when `grab` shows the clip's picture of `pictureSize` fitted into it with its aspect
// kept and centred, as a play window draws it.
inline bool showsClipFitted(const QImage &grab, QSize pictureSize)
{
    if (grab.isNull())
        return false;
    const QSize fitted = pictureSize.scaled(grab.size(), Qt::KeepAspectRatio);
    const QPoint origin((grab.width() - fitted.width()) / 2, (grab.height() - fitted.height()) / 2);
    for (int q = 0; q < ClipPicture::QuadrantCount; ++q) {
        const QPoint at = origin + ClipPicture::quadrantCentre(q, fitted);
        if (!nearColour(grab.pixel(at), ClipPicture::quadrantColour(q)))
            return false;
    }
    return true;
}

} // namespace TestSupport
