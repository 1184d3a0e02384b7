#pragma once

#include <cstdint>

namespace ClientSDK {

// The decoder's callbacks into the SDK. The codec layer calls them on its threads with the task
// handle as user word; each finds the task, calls the caller's callback without holding the
// task's mutex and answers 1. A task already gone gets a trace.
int funCodecCallback(intptr_t value, void *user); // decoded frame: (task, value, user)
int funVideoDrawCallback(intptr_t value, void *user); // drawing over the picture: (value, user)
int funPlayerPositionCallback(int position, void *user); // file play position: (position, user)
// Player messages go to the event callback of the task's connection as {message, value}.
int funPlayerMessageCallback(int message, int value, void *user);

} // namespace ClientSDK
