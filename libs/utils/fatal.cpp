#include "utils/fatal.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

#include "utils/log.h"
#include "utils/snfmt.h"

// Shared by every instance's thread: one fatal error silences the whole engine until unload.
static std::atomic<int> failed{0};

int aplug_failed(void) { return failed.load(std::memory_order_acquire); }
void aplug_set_failed(void) { failed.store(1, std::memory_order_release); }
void aplug_clear_failed(void) { failed.store(0, std::memory_order_release); }

void xabort(void)
{
    aplug_set_failed();
    throw aplug_fatal{};
}

void xfatal(const char *fmt, ...)
{
    char line[256];
    va_list ap;
    va_start(ap, fmt);
    snfmt_va(line, sizeof line, fmt, ap);
    va_end(ap);
    log_report("%s", line);
    xabort();
}
