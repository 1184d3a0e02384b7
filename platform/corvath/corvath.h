#pragma once
// Logging library of the suite: one log file per process, rotated by size, safe to share.
//
// Levels: 300 error, 600 debug, 700 information. A line passes when its level is at most the set
// level: lower numbers are more severe. So level 300 writes errors only, 600 (the console's
// setting) errors and debug lines, 700 everything. The level starts at 700.
//
// Several writers may append to one file at once: threads of this process, other processes using
// this library, and writers that open, append and close per line. A full file is renamed away
// (file -> file.1 -> file.2 ...) and a new one opened in append mode; nothing is ever truncated,
// so no writer loses a line across a rotation. The size is taken from the file on disk, so lines
// that other writers appended count too. A rotation that cannot finish (a kept file that cannot
// be removed or renamed) stops at that step without overwriting any file, says so once on standard
// error, and is tried again after 100 further lines; the file grows past its limit meanwhile.

#ifdef __cplusplus
extern "C" {
#endif

#if defined(CORVATH_BUILD)
#define CORVATH_EXPORT __attribute__((visibility("default")))
#else
#define CORVATH_EXPORT
#endif

#define KW_LOG_ERROR 300
#define KW_LOG_DEBUG 600
#define KW_LOG_INFO 700

// Sets the log file: its path (UTF-8), the bytes after which it is rotated and the number of
// files kept in all (the live one included, so 20 keeps file and file.1 .. file.19). The fourth
// argument is accepted for callers that pass it and not used. Returns 0, or -1 when the file
// cannot be opened (lines are then dropped until a later call succeeds).
CORVATH_EXPORT int Kw_Set_Log_File(const char *path, int bytesPerFile, int fileCount,
                                   const char *unused);

// Sets the level that lines must not exceed to be written.
CORVATH_EXPORT void Kw_Set_Log_Level(int level);

// Writes one line: level, the name of the writing function, and a printf format with its
// arguments. One trailing line end of the text is dropped; the line gets its own. Lines written
// before a log file is set are dropped.
CORVATH_EXPORT void Kw_Write_Log(int level, const char *function, const char *format, ...)
    __attribute__((format(printf, 3, 4)));

// Closes the log file; later lines are dropped until Kw_Set_Log_File is called again.
CORVATH_EXPORT void Kw_Close_Log(void);

#ifdef __cplusplus
}
#endif
