// The engine's levelled log. It is off (level 0) unless the user creates one of the marker files
// <user folder>/<vendor>-<product>/log1 ... log9; the highest one found gives the level.
#pragma once
#include <cstddef>

typedef void (*log_sink)(const char *text, size_t len);

extern int log_level;     // 0 until a log file is open, then 1 to 9
extern log_sink log_func;  // log_stderr, or aplug_log_func while a log file is open

void log_stderr(const char *text, size_t len);
void aplug_log_func(const char *text, size_t len);

void aplug_loginit(const char *vendor, const char *product);
void aplug_logdone(void);

// Formats with snfmt, cuts the line at 255 characters and hands it with a newline to log_func.
void logx_do(int level, const char *fmt, ...);
// Level 1 errors and warnings, 2 the course of events, 3 detail. Costs one comparison when off.
#define logx(level, ...)                     \
    do {                                     \
        if (log_level >= (level))            \
            logx_do((level), __VA_ARGS__);   \
    } while (0)

// A failure the user must learn about (a refused bank or wave): logged at level 1 and, while the log
// goes to its file, written once to standard error too. With the log off it says nothing.
void log_report(const char *fmt, ...);
