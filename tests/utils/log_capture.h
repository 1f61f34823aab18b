// Test helper: routes the engine's log into a string at a chosen level, and a temporary folder.
#pragma once
#include <string>

#include "utils/log.h"

struct LogCapture {
    static std::string text;
    static void sink(const char *t, size_t n) { text.append(t, n); }
    int saved_level;
    log_sink saved_func;
    explicit LogCapture(int level) : saved_level(log_level), saved_func(log_func)
    {
        text.clear();
        log_level = level;
        log_func = sink;
    }
    ~LogCapture()
    {
        log_level = saved_level;
        log_func = saved_func;
    }
};
