#pragma once
// Export macro of the codec-output layer.

#if defined(PLEVANE_BUILD)
#define PLEVANE_EXPORT __attribute__((visibility("default")))
#else
#define PLEVANE_EXPORT
#endif
