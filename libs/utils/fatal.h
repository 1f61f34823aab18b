// Fatal errors: the operation in progress stops at once and the engine stays failed until unload.
//
// xabort() unwinds to the nearest aplug_protect(), which every engine entry point wraps around its
// work; the host process is never ended. The failed flag is shared by every instance's thread.
#pragma once

struct aplug_fatal {};  // what xabort() throws; never escapes an engine entry point

[[noreturn]] void xabort(void);
// Reports the message (log level 1 and standard error), then xabort().
[[noreturn]] void xfatal(const char *fmt, ...);

int aplug_failed(void);
void aplug_set_failed(void);
void aplug_clear_failed(void);  // unload only

// Runs f(); returns 1 when it completed, 0 when it ended in a fatal error.
template <class F> int aplug_protect(F &&f)
{
    try {
        f();
        return 1;
    } catch (const aplug_fatal &) {
        return 0;
    }
}
