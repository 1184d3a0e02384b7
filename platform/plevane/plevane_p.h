#pragma once
// Internals shared by the parts of the codec-output layer.

#include "plevanecodec.h"

class QImage;

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

namespace Plevane {

// Counts a call of the layer for the test instrumentation and tells the observer.
int finishCall(const char *call, int moduleId, int result);
// Test switches.
bool failOpen();
int refuseWindow();

// True while started and the id names a registered display module.
bool moduleServed(int moduleId);

// Threads of the layer: counted while they run, so that the release can wait for them.
void threadStarted();
void threadEnded();
// Waits until no thread of the layer runs, at most until the deadline: true when none runs.
bool waitForThreads(std::chrono::steady_clock::time_point deadline);
// True on one of the layer's own threads.
bool onLayerThread();
void markLayerThread();

// Closes every decoder and recorder and joins the threads of the decoders (at most until the
// deadline; those still running end by themselves, their decoders kept alive: joined by a later
// call of the layer, or never when the process is ending).
enum class Leftovers { JoinedLater, LeftToEnd };
void closeAllDecoders(
    std::chrono::steady_clock::time_point deadline, Leftovers leftovers = Leftovers::JoinedLater);
// The same at the process's exit, waiting for no thread.
void closeDecodersAtExit();
// Forgets every play window (its view goes on the GUI thread).
void closeAllWindows();

// The bytes of a frame record's data (null with length 0 for an empty or null frame), and its
// 32-byte media header.
const uint8_t *frameData(const DT_FRAME_INFO *frame, size_t *length);
const uint8_t *frameHeader(const DT_FRAME_INFO *frame);
// The output path of a recording-parameter record: its text when a NUL ends it within its 1,024
// bytes, else empty.
std::string recordPath(const DT_RECORD_PARAM *params);

// Creates the file exclusively for writing: the descriptor, or -1 (an existing file, a missing
// folder, an empty path).
int createExclusive(const std::string &path);
// Writes every byte, retrying after signals: false when a write fails.
bool writeAll(int fd, const uint8_t *data, size_t length);
// Writes the image as PNG into a file created exclusively: 0, or -1 (no image, file not made).
int writePng(const QImage &image, const std::string &path);

} // namespace Plevane
