/*
 * Makes the editor's class visible outside its library when building it.
 */
#pragma once

#if defined(GALDRIS_BUILD)
#define GALDRIS_EXPORT __attribute__((visibility("default")))
#else
#define GALDRIS_EXPORT
#endif
