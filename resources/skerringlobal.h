#pragma once
// Export macro of libSkerrin, the monitor client's resource library.

#include <QtGlobal>

#if defined(SKERRIN_BUILD)
#define SKERRIN_EXPORT Q_DECL_EXPORT
#else
#define SKERRIN_EXPORT Q_DECL_IMPORT
#endif
