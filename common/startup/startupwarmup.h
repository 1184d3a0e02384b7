#pragma once
// Work that the first dialog of a program needs but that nothing before it does: the font
// database (fontconfig reads its configuration and every font folder's cache: on a small machine
// about a fifth of the time to the login dialog), the database driver's plug-in with its client
// library, and the image plug-ins (a menu bar's own icons make Qt load every one of them).
// A thread does all three while the GUI thread builds the application, its style sheet,
// translations and single-instance check. Each result is kept once per process and is safe to
// build from any thread, so the GUI thread's own first use finds them done, or waits for the
// part still running, never doing it twice. Nothing is shown or read that the program would not
// show or read anyway.
//
// Made after the QApplication (the font database needs its platform) and destroyed before it:
// the destructor waits for the thread.

#include <thread>

class StartupWarmUp
{
public:
    StartupWarmUp();
    ~StartupWarmUp();
    StartupWarmUp(const StartupWarmUp &) = delete;
    StartupWarmUp &operator=(const StartupWarmUp &) = delete;

    // Waits until the thread has done its work (also done by the destructor).
    void wait();

private:
    std::thread m_thread;
};
