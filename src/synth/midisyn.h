#pragma once
// The processor's wrapper of the internal synthesizer engine, driven only through the engine's table
// of operations. The first wrapper of the process makes the engine load its sound bank; the last one
// to go unloads it.
#include <atomic>
#include <cstdint>

#include "synth/aplug.h"

// Live wrappers in this process. Hosts create and destroy instances on whatever thread they like (a scan
// thread, the message thread), so the count that decides loading and unloading is atomic.
extern std::atomic<int> N_plugins;

// The callbacks handed to the engine's init: reports of control and preset changes, both ignored.
extern const aplug_host_ops host_ops;

struct Midisyn {
  explicit Midisyn(const aplug_ops* engine);  // the processor passes &synth_plugin_ops
  ~Midisyn();
  Midisyn(const Midisyn&) = delete;
  Midisyn& operator=(const Midisyn&) = delete;

  aplug_handle instance = nullptr;  // meaningful while started is 1
  const aplug_ops* ops;
  int32_t* buffers[APLUG_MAXBUF] = {};  // one per engine output, carved from one allocation at buffers[0]
  int started = 0;

  // One zeroed allocation of n_outputs x block_frames samples; false (nothing held) when it fails or the
  // engine asks for more outputs than there are buffer slots.
  bool Allocate_buffers(int n_outputs, int block_frames);
  void Free_buffers();
  // Ends a started instance: the engine's stop then done, the buffers freed, started 0.
  void Stop();
};
