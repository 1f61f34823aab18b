/*
 * Builds one toggle per row of a constant table, each writing 1 or 0 to the trace field of a model
 * object. Each row carries a function that finds its field from the hub; it runs at every click,
 * not while the page is built, so the model object must exist by then.
 */
#include "gui/pages/49_verbose.h"

#include "composer/markov.h"
#include "display/netplot.h"
#include "display/tunplot.h"
#include "processor/manager.h"
#include "processor/pitch.h"
#include "tuning/tuning.h"

namespace {

// A switch's field on its object; the composer's threads read theirs while they run.
struct Switch_field {
  // Of sets exactly one of the two pointers, so Store makes a single write.
  int* plain = nullptr;
  std::atomic<int>* shared = nullptr;
  void Store(int v) const {
    if (plain) *plain = v;
    // Relaxed order is enough: the flag announces no other data, and a reader only needs to see
    // the new value at some later load.
    if (shared) shared->store(v, std::memory_order_relaxed);
  }
};
// The field's declared type picks the overload, so the table rows read the same for plain and
// atomic fields.
Switch_field Of(int& f) { return {&f, nullptr}; }
Switch_field Of(std::atomic<int>& f) { return {nullptr, &f}; }

struct Trace_switch {
  juce::Button* Com::*member;
  const char* id;
  const char* name;
  const char* tooltip;
  int x, y;
  // A plain function pointer; the table's lambdas convert to it because they capture nothing.
  Switch_field (*field)(Com&);
};

const char* const zero_or_one = "0 or 1 for verbose";
const Trace_switch switches[] = {
    {&Com::Tuning_verbose, "Tuning_verbose", ":verbose_temperament", zero_or_one, 12, 10,
     [](Com& c) { return Of(c.tuning->verbose); }},
    {&Com::Manager_verbose, "Manager_verbose", ":verbose_manager", zero_or_one, 12, 40,
     [](Com& c) { return Of(c.manager->verbose); }},
    {&Com::Manager_verbose_mm, "Manager_verbose_mm", ":verbose_manager midi mess.",
     "0 or 1 for verbose of midi messages", 226, 40, [](Com& c) { return Of(c.manager->verbose_mm); }},
    {&Com::Pitch_verbose, "Pitch_verbose", ":verbose pitch", "0 or 1, 2.. for verbose for pitch", 12, 70,
     [](Com& c) { return Of(c.pitch->verbose); }},
    {&Com::Pitch_verbose2, "Pitch_verbose2", ":verbose pitch to midi", "detection of midi notes from pitch", 210, 70,
     [](Com& c) { return Of(c.pitch->verbose2); }},
    {&Com::Tunplot_verbose, "Tunplot_verbose", ":verbose tunplot", zero_or_one, 12, 100,
     [](Com& c) { return Of(c.tunplot->verbose); }},
    {&Com::Netplot_verbose, "Netplot_verbose", ":verbose_netplot", zero_or_one, 226, 100,
     [](Com& c) { return Of(c.netplot->verbose); }},
    {&Com::Markov_verbose, "Markov_verbose", ":verbose markov", zero_or_one, 12, 130,
     [](Com& c) { return Of(c.markov->verbose); }},
    {&Com::Musician_verbose, "Musician_verbose", ":verbose musician", zero_or_one, 218, 130,
     [](Com& c) { return Of(c.musician->verbose); }},
};

}  // namespace

Page_QV_49::Page_QV_49(Com* p_com_) : Page_rows(p_com_, 49, "Page_QV_49") {
  for (const Trace_switch& s : switches) {
    // The click handler is set afterwards, since it captures the pointer that this call returns.
    auto* toggle = Toggle(s.member, s.id, s.x, s.y, s.name, false, s.tooltip, nullptr);
    const auto field = s.field;
    toggle->onClick = [this, toggle, field] { field(*p_com).Store(toggle->getToggleState() ? 1 : 0); };
  }
  Trace_end();
}
