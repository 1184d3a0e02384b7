/*
 * Forwards decoding, conversion and picture references to the functions of the module that
 * codecModule() returns, holding the module's objects as opaque pointers. open() must succeed
 * before a StreamDecoder yields pictures; until then its decode calls return false. Pictures come
 * back through toSink, which turns the module's plain callback into a call of the caller's sink.
 */
#include "plevanestream_p.h"

#include "plevanecodecmodule_p.h"

namespace Plevane {

StreamDecoder::~StreamDecoder()
{
    if (m_decoder)
        m_module->closeDecoder(m_decoder);
}

bool StreamDecoder::open(Codec codec)
{
    // Opening again with the same codec succeeds and keeps the running decoder; a different codec
    // is refused, not swapped in.
    if (m_decoder)
        return m_codec == codec;
    if (codec == Codec::Unknown)
        return false;
    const CodecModule *module = codecModule();
    if (!module)
        return false;
    m_decoder = module->openDecoder(int(codec));
    if (!m_decoder)
        return false;
    // Set only after the decoder opened, so a non-null m_decoder implies a usable m_module, which
    // the other methods rely on.
    m_module = module;
    m_codec = codec;
    return true;
}

void StreamDecoder::toSink(const AVFrame *picture, void *sink)
{
    (*static_cast<const PictureSink *>(sink))(picture);
}

bool StreamDecoder::decodeUnit(const uint8_t *data, size_t length, const PictureSink &sink)
{
    // The sink travels as its address, not as a copy; const_cast only fits it into void *, and
    // toSink restores the const.
    return m_decoder
        && m_module->decodeUnit(m_decoder, data, length, toSink, const_cast<PictureSink *>(&sink));
}

bool StreamDecoder::decodeBytes(const uint8_t *data, size_t length, const PictureSink &sink)
{
    return m_decoder
        && m_module->decodeBytes(m_decoder, data, length, toSink, const_cast<PictureSink *>(&sink));
}

bool StreamDecoder::flush(const PictureSink &sink)
{
    return m_decoder && m_module->flush(m_decoder, toSink, const_cast<PictureSink *>(&sink));
}

double StreamDecoder::frameRate() const
{
    return m_decoder ? m_module->frameRate(m_decoder) : 0;
}

PictureConverter::~PictureConverter()
{
    // A converter exists only once the module is loaded.
    if (m_converter)
        codecModule()->freeConverter(m_converter);
}

QImage PictureConverter::convert(const AVFrame *picture, int width, int height)
{
    const CodecModule *module = picture ? codecModule() : nullptr;
    if (!module)
        return {};
    if (!m_converter)
        m_converter = module->newConverter();
    return m_converter ? module->convert(m_converter, picture, width, height) : QImage();
}

void pictureSize(const AVFrame *picture, int *width, int *height)
{
    // A picture comes from the module, so it is loaded.
    codecModule()->pictureSize(picture, width, height);
}

HeldPicture::~HeldPicture()
{
    if (m_picture)
        codecModule()->freePicture(m_picture);
}

bool HeldPicture::hold(const AVFrame *picture)
{
    const CodecModule *module = codecModule();
    if (!module)
        return false;
    // The old reference goes into the call and the result replaces it, so nothing is freed here;
    // on null the object ends up empty.
    AVFrame *held = module->holdPicture(m_picture, picture);
    m_picture = held;
    return held != nullptr;
}

} // namespace Plevane
