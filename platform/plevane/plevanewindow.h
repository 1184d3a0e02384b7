#pragma once
// Play windows of the codec-output layer.
//
// A window context's nativeWindow is a QWidget * of the caller. The layer draws into a child view
// of its own that fills the widget, lets the mouse through and keeps the picture's aspect ratio
// (black bars), showing the source rectangle of DtShowRect. A decoder hands its newest picture
// over from its thread; the GUI thread paints it. The caller's widget is touched on the GUI thread
// only: a widget deleted first draws nothing and crashes nothing.

#include "plevaneglobal.h"
#include "torvane.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Makes the play window: 0, or -1 off the GUI thread of a QApplication, for a null widget, an
// unregistered display-module id, a context that already has one, or the layer not started.
PLEVANE_EXPORT int DtCreatePlayWindow(WINDOW_CONTEXT *window);
// From any thread: nothing is drawn after it returns; the child view goes on the GUI thread. 0 or
// -1 when the context has no play window.
PLEVANE_EXPORT int DtDestoryPlayWindow(WINDOW_CONTEXT *window);
// Writes the picture the window shows (its source rectangle) as PNG to the path p (a char *),
// created exclusively. 0, or -1 without play window or picture.
PLEVANE_EXPORT int DtCaptureWindowScreen(WINDOW_CONTEXT *window, intptr_t p);

#ifdef __cplusplus
}
#endif
