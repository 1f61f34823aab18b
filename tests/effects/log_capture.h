// Collects the engine's log lines while a test runs (level 2: errors and the course of events).
#pragma once
#include <string>

#include "utils/fatal.h"
#include "utils/log.h"

struct LogCapture {
    static std::string &lines()
    {
        static std::string s;
        return s;
    }
    static void sink(const char *text, size_t len) { lines().append(text, len); }

    int saved_level;
    log_sink saved_func;
    LogCapture() : saved_level(log_level), saved_func(log_func)
    {
        lines().clear();
        log_level = 2;
        log_func = sink;
    }
    ~LogCapture()
    {
        log_level = saved_level;
        log_func = saved_func;
        aplug_clear_failed();
    }
    bool has(const std::string &line) const { return lines().find(line + "\n") != std::string::npos; }
};
