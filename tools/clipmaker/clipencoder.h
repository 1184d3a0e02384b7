#pragma once
// The synthetic picture our clips show and the encoder that makes them, used by clipmaker at
// build time and by the benchmark for its larger clips.
//
// The picture: four flat-colour quadrants (quadrantColour) and a white bar that moves along the
// middle row band, away from the quadrant centres, so a decoded picture can be checked at the
// centres whatever frame it is.

#include "mediaclip.h"

#include <QImage>
#include <QPoint>
#include <QSize>

namespace ClipPicture {

// Top-left, top-right, bottom-left, bottom-right.
constexpr int QuadrantCount = 4;
QRgb quadrantColour(int quadrant);
QPoint quadrantCentre(int quadrant, QSize size);
constexpr QRgb BarColour = 0xffffffff;
// Frame `index` of the picture sequence, Format_RGB32.
QImage frame(int index, QSize size);

// The camera-like scene: a fixed textured background (coarse shading with fine grain, as a
// lens sees a street or a hall), to which cameraFrame adds moving objects and a sensor's noise.
QImage cameraScene(QSize size);
// Frame `index` of the camera-like sequence over `scene`: three textured objects crossing it at
// different speeds and fresh noise on every pixel (a few levels), so that, as with a real camera,
// every picture differs everywhere a little and the encoder spends bits on each. Format_RGB32.
QImage cameraFrame(int index, const QImage &scene);

} // namespace ClipPicture

struct ClipSpec
{
    // Synthetic: the flat-colour picture the tests check (a P-frame is a few dozen bytes).
    // CameraLike: cameraFrame's textured, moving, noisy picture, as a camera's sensor gives.
    enum class Content { Synthetic, CameraLike };

    MediaClip::Codec codec = MediaClip::Codec::H264;
    QSize size { 320, 240 };
    int fps = 25;
    int frames = 100;
    int keyInterval = 25; // an IDR picture with its parameter sets every this many frames
    Content content = Content::Synthetic;
    // Bits per second, held with a one-second buffer as a camera's constant bit rate holds it
    // (and libx265 then at its veryfast preset, as libx264 always is); 0: the encoders' own
    // quality targets.
    int bitRate = 0;
};

// Encodes the picture sequence with libavcodec (libx264 or libx265): no B-frames, one slice per
// picture, closed GOPs, parameter sets before every key frame (VPS first for H.265), one packet
// per picture. False with a reason when the encoder is missing or fails.
bool encodeClip(const ClipSpec &spec, MediaClip &clip, QString *error);

// The checks the build relies on: as many frames as asked, a key frame exactly every
// keyInterval frames and flagged as such, each led by its parameter sets (SPS and PPS for H.264;
// VPS, SPS and PPS for H.265) and holding an IDR picture, the other frames without either.
bool checkClip(const ClipSpec &spec, const MediaClip &clip, QString *error);
