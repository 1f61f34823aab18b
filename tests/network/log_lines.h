#pragma once
// Captures the link module's log lines while it lives (the module logs from its own threads).
#include <mutex>
#include <string>

#include "network/lvnet.h"

struct Log_lines {
  static std::mutex mtx;
  static std::string text;
  static void Sink(const char* line) {
    std::lock_guard<std::mutex> lock(mtx);
    text += line;
    text += '\n';
  }
  void (*saved)(const char*);
  Log_lines() : saved(lvnet_log_sink) {
    std::lock_guard<std::mutex> lock(mtx);
    text.clear();
    lvnet_log_sink = Sink;
  }
  ~Log_lines() { lvnet_log_sink = saved; }
  bool Has(const std::string& line) {
    std::lock_guard<std::mutex> lock(mtx);
    return text.find(line) != std::string::npos;
  }
  std::string All() {
    std::lock_guard<std::mutex> lock(mtx);
    return text;
  }
};
inline std::mutex Log_lines::mtx;
inline std::string Log_lines::text;
