#include "synth/midisyn.h"

#include <cstdlib>
#include <mutex>

std::atomic<int> N_plugins{0};

namespace {
// Loading and unloading the bank write process-wide tables: an instance made on one thread waits for a
// load or an unload running on another, so it never starts on a half-read or half-freed bank.
std::mutex mtx_bank;
}  // namespace

static void host_setctl(void*, int32_t, int32_t) {}
static void host_setpreset(void*, const char*) {}

const aplug_host_ops host_ops = {host_setctl, host_setpreset, nullptr};

Midisyn::Midisyn(const aplug_ops* engine) : ops(engine) {
  std::lock_guard<std::mutex> lock(mtx_bank);
  if (N_plugins++ == 0 && ops->load) ops->load();
}

// A host that destroys an instance without releasing its resources first would otherwise leave the
// engine instance running on freed buffers.
Midisyn::~Midisyn() {
  Stop();
  std::lock_guard<std::mutex> lock(mtx_bank);
  if (--N_plugins == 0 && ops->unload) ops->unload();
}

bool Midisyn::Allocate_buffers(int n_outputs, int block_frames) {
  Free_buffers();
  if (n_outputs < 1 || n_outputs > APLUG_MAXBUF || block_frames < 1) return false;
  auto* block = static_cast<int32_t*>(
      std::calloc(static_cast<std::size_t>(n_outputs) * static_cast<std::size_t>(block_frames), sizeof(int32_t)));
  if (!block) return false;
  for (int i = 0; i < n_outputs; ++i) buffers[i] = block + static_cast<std::size_t>(i) * block_frames;
  return true;
}

void Midisyn::Free_buffers() {
  std::free(buffers[0]);
  for (int32_t*& b : buffers) b = nullptr;
}

void Midisyn::Stop() {
  if (!started) return;
  if (ops->stop) ops->stop(instance);
  if (ops->done) ops->done(instance);
  Free_buffers();
  instance = nullptr;
  started = 0;
}
