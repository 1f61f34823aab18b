// Guards of the control panel's reserved tabs: "2 Midi" belongs to the DovoZO edition, "3 Audio" to the two
// others, unless the developer access code was entered; "5 Edit" needs a fixed temperament.
#include "tuning/alert.h"
#include "tuning/tuning.h"

bool Tuning::Access_granted() const {
  if (access_code.empty() || !tuning_panel || !tuning_panel->Password) return false;
  return tuning_panel->Password(*this) == access_code;
}

namespace {
bool Is_DovoZO(const Tuning& t) {
  return tuning_panel && tuning_panel->Edition_name && tuning_panel->Edition_name(t) == "Lirvane_DovoZO";
}

void Refuse(Tuning& t, const std::string& message, int bar) {
  Show_alert("", message, {}, nullptr);
  if (t.p_com && tuning_panel && tuning_panel->First_tab) tuning_panel->First_tab(t, bar);
}
}  // namespace

void Tuning::af_Tab_Midi() {
  if (Access_granted() || Is_DovoZO(*this)) return;
  Refuse(*this, "'Midi' is reserved for the plugin DovoZo", Tab_bar_root);
}

void Tuning::af_Tab_Audio() {
  if (Access_granted() || !Is_DovoZO(*this)) return;
  Refuse(*this, "'Audio' is reserved for the plugins Rezizire or Synth", Tab_bar_root);
}

void Tuning::af_Tab_Edit() {
  if (temperament != 0) return;
  Refuse(*this,
         "You are now with the adaptative temperament which is not fixed. To edit a temperament, you must choose "
         "first a fixed temperament in the list.",
         Tab_bar_temperaments);
}
