#pragma once
// The video window's start against the SDK's bare live view: the time from the start call to the
// first decoded picture reaching the GUI thread, for VideoWnd::startRealPlay and for the same
// live view opened by hand into a plain widget, on one devsim camera, medians of `starts` starts
// each (the two take turns, so both see the same load).
//
// Needs a QApplication. Starts the SDK itself (starts are counted, so a caller's own start is
// kept) with the camera and display modules, and cleans up what it started. A program using it
// links Vintaro, Brisaro, DevSim and ClipMaker and includes tests/support (simdevices.h).

struct VideoStartFigures
{
    double windowMs = 0; // median, VideoWnd
    double bareMs = 0; // median, bare live view
    double worstWindowMs = 0;
    double worstBareMs = 0;
};

// windowMs / bareMs, or -1 when the camera did not start or a start showed no picture within
// 10 s (then `error` says which).
double benchVideoStartRatio(
    int starts = 20, VideoStartFigures *figures = nullptr, const char **error = nullptr);
