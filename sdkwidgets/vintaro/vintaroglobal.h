#pragma once
// Export macro of libVintaro, the video window library.

#include <QtGlobal>

#if defined(VINTARO_BUILD)
#define VINTARO_EXPORT Q_DECL_EXPORT
#else
#define VINTARO_EXPORT Q_DECL_IMPORT
#endif
