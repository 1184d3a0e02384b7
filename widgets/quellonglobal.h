#pragma once
// The widget library Quellon (libQuellon.so): reusable widgets of the monitor client and the
// console. Each exported class has a header of its own named after it in lower case
// (AutoHideToolBar in autohidetoolbar.h) and is marked QUELLON_EXPORT. All classes are QWidgets:
// create and use them on the GUI thread only; they live as long as their Qt parent.

#include <QtGlobal>

#if defined(QUELLON_BUILD)
#define QUELLON_EXPORT Q_DECL_EXPORT
#else
#define QUELLON_EXPORT Q_DECL_IMPORT
#endif
