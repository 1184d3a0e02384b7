#pragma once
// Export macro of the thread library.

#if defined(YSOLDE_BUILD)
#define YSOLDE_EXPORT __attribute__((visibility("default")))
#else
#define YSOLDE_EXPORT
#endif
