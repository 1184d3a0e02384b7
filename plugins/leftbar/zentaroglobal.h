#pragma once
// Export macro of libZentaro, the monitor client's left-bar plug-in.

#define ZENTARO_EXPORT __attribute__((visibility("default")))
