#include "processor/composer_plugin.h"

#include <memory>

#include "composer/markov.h"
#include "processor/PluginProcessor.h"
#include "processor/posted_job.h"

namespace {
// Under mtx_lirvane: no instance leaves the registry, nor deletes its Musician, while the player queues.
void Walk_registry(const std::function<bool(int, Musician&)>& visit) {
  std::lock_guard<std::mutex> lock(mtx_lirvane);
  for (std::size_t i = 0; i < L_processors.size(); ++i)
    if (Musician* m = L_processors[i]->musician)
      if (!visit(int(i), *m)) return;
}
}  // namespace

const markov_routing_ops markov_routing_plugin = {Walk_registry};

void Composer_wire(Processor& p) {
  Markov* m = p.markov;
  // The job dies with the composer, after its threads; it runs only while the instance's gate is open.
  auto job = std::make_shared<Posted_job>(p.jobs, [m] { m->Show_controls(); });
  m->post_controls = [job] { job->Trigger(); };
}
