/*
 * Formats messages into single lines and passes them to the current sink, log_func, when log_level
 * allows. The first aplug_loginit picks the log file and with it the level and sink; later calls
 * only raise a reference count. The aplug_logdone that brings the count back to 0 reports leftover
 * allocations, closes the file and restores the starting state, so the two calls must be paired.
 */
#include "utils/log.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include "utils/appdata.h"
#include "utils/numtext.h"
#include "utils/snfmt.h"
#include "utils/xmalloc.h"

int log_level = 0;
log_sink log_func = log_stderr;
static int aplug_log_fd = -1;
static int aplug_logrefs = 0;

#define LOG_LINEMAX 256  // formatted text is cut at 255 characters, then a newline

// Restores errno so that logging between a failed call and the use of its error code does not
// change it. Partial writes are continued; on an error the rest is dropped.
static void write_keep_errno(int fd, const char *text, size_t len)
{
    int saved = errno;
    while (len > 0) {
        ssize_t n = write(fd, text, len);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        text += n;
        len -= (size_t)n;
    }
    errno = saved;
}

void log_stderr(const char *text, size_t len) { write_keep_errno(2, text, len); }

void aplug_log_func(const char *text, size_t len)
{
    if (aplug_log_fd >= 0)
        write_keep_errno(aplug_log_fd, text, len);
}

// line must hold LOG_LINEMAX + 1 bytes; returns the length with the newline.
static size_t format_line(char *line, const char *fmt, va_list ap)
{
    size_t n = snfmt_va(line, LOG_LINEMAX, fmt, ap);
    // The formatter may return more than fits: 300 becomes 255, and the newline makes 256. No
    // terminator is added after it, so sinks must go by the length.
    if (n > LOG_LINEMAX - 1)
        n = LOG_LINEMAX - 1;
    line[n++] = '\n';
    return n;
}

void logx_do(int level, const char *fmt, ...)
{
    if (log_level < level)
        return;
    char line[LOG_LINEMAX + 1];
    va_list ap;
    va_start(ap, fmt);
    size_t n = format_line(line, fmt, ap);
    va_end(ap);
    log_func(line, n);
}

void log_report(const char *fmt, ...)
{
    if (log_level < 1)
        return;
    char line[LOG_LINEMAX + 1];
    va_list ap;
    va_start(ap, fmt);
    size_t n = format_line(line, fmt, ap);
    va_end(ap);
    log_func(line, n);
    // When standard error is already the sink, a second write would repeat the line.
    if (log_func != log_stderr)
        log_stderr(line, n);
}

static void log_leak(const char *loc) { logx(1, "%s", loc); }

void aplug_loginit(const char *vendor, const char *product)
{
    if (aplug_logrefs++ > 0)
        return;
    const char *dir = appdata_userdir();
    if (dir[0]) {
        // Counts down so that the highest marker wins. Without O_CREAT, open succeeds only for a
        // file that already exists.
        for (int n = 9; n >= 1; n--) {
            char path[APPDATA_PATHMAX];
            if (snprintf(path, sizeof path, "%s/%s-%s/log%d", dir, vendor, product, n) >= (int)sizeof path)
                break;
            int fd = open(path, O_WRONLY | O_APPEND | O_CLOEXEC);
            if (fd >= 0) {
                aplug_log_fd = fd;
                log_level = n;
                log_func = aplug_log_func;
                break;
            }
        }
    }
    snfmt_addfunc("su16:%p", snfmt_su16);
    logx(2, "log open");
}

void aplug_logdone(void)
{
    // Testing for 0 before decrementing keeps an extra call from driving the count negative.
    if (aplug_logrefs <= 0 || --aplug_logrefs > 0)
        return;
    // Must run while the file is still open, or the leak lines would not reach it.
    if (log_level > 0 && xmalloc_count() > 0) {
        logx(1, "allocated memory blocs: ");
        xmalloc_foreach(log_leak);
    }
    logx(2, "log closed");
    snfmt_rmfunc(snfmt_su16);
    if (aplug_log_fd >= 0)
        close(aplug_log_fd);
    aplug_log_fd = -1;
    log_func = log_stderr;
    log_level = 0;
}
