// The instrument selectors' calls into the plug-in: the GUI hub's control refreshes, and the octave
// range of the two note views, which follows the instrument whether or not an editor is open.
#include "synth/selector_hub.h"

#include "display/netplot.h"
#include "display/tunplot.h"
#include "gui/com.h"
#include "processor/PluginProcessor.h"

namespace {

void Set_views_octave_range(Processor* p, int o_min, int o_max) {
  if (!p) return;
  if (Tunplot* t = p->tunplot) {
    t->o_min = o_min;
    t->o_max = o_max;
    t->changed = 1;
  }
  if (Netplot* n = p->netplot) {
    n->o_min = o_min;
    n->o_max = o_max;
    n->changed = 1;
  }
}

}  // namespace

const selector_hub_ops selector_hub_plugin = {
    [](Com* c) { c->Met_a_jour_EdSyn_choix_category(); },
    [](Com* c) { c->Met_a_jour_EdSyn_choix_name(); },
    [](Com* c) { c->Met_a_jour_EdSyn_choix_PC(); },
    [](Com* c) { c->Met_a_jour_Midi_choix_bank(); },
    [](Com* c) { c->Met_a_jour_Midi_choix_category(); },
    [](Com* c) { c->Met_a_jour_Midi_choix_name(); },
    [](Com* c) { c->Met_a_jour_Midi_choix_MSB(); },
    [](Com* c) { c->Met_a_jour_Midi_choix_LSB(); },
    [](Com* c) { c->Met_a_jour_Midi_choix_PC(); },
    [](Com* c, bool enable) { c->Enable_Midi_selection(enable); },
    [](Com* c) {
      c->Met_a_jour_Tunplot_o_min();
      c->Met_a_jour_Netplot_o_min();
    },
    Set_views_octave_range,
};
