#pragma once
// Export macro of libFennick, the monitor client's logic (stand-in for the outside library).

#define FENNICK_EXPORT __attribute__((visibility("default")))
