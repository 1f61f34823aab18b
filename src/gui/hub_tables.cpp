// The manager's calls into the open editor's hub: the hold toggle, the meters and the chord velocity.
#include "gui/com.h"
#include "gui/set_from_data.h"
#include "processor/manager.h"

namespace {
// Without a notification, the toggle's listeners don't take this update for a user's click.
void Show_hold(Com* c, int hold) {
  if (c->Tuning_hold) c->Tuning_hold->setToggleState(hold != 0, juce::dontSendNotification);
}

// The switch picks a bar and its double in the hub; the double is written even when the bar is
// null.
void Show_meter(Com* c, Manager_meter meter, double value, int colour) {
  juce::ProgressBar* bar = nullptr;
  double* shown = nullptr;
  switch (meter) {
    case Meter_lead:
      bar = c->Lirvane_N_lead, shown = &c->Lirvane_N_lead_value;
      break;
    case Meter_load:
      bar = c->Tuning_latency, shown = &c->Tuning_latency_value;
      break;
    case Meter_load_mean:
      bar = c->Tuning_latency_mean, shown = &c->Tuning_latency_mean_value;
      break;
    case Meter_bite:
      bar = c->Tuning_bite_value, shown = &c->Tuning_bite_value_value;
      break;
    case Meter_dis_Ln_min:
      bar = c->Lirvane_dis_Ln_min, shown = &c->Lirvane_dis_Ln_min_value;
      break;
    case Meter_dis_tot:
      bar = c->Lirvane_dis_tot, shown = &c->Lirvane_dis_tot_value;
      break;
  }
  // Still null when the meter matches no case, so nothing is stored or coloured.
  if (!shown) return;
  *shown = Meter_fraction(value, 1.0);
  // Colour 0 leaves the bar's colour as it is; other values are read as ARGB, so 0xff00ff00 is
  // opaque green.
  if (bar && colour != 0) bar->setColour(juce::ProgressBar::foregroundColourId, juce::Colour(juce::uint32(colour)));
}
}  // namespace

// Filled by position, so the order must follow the fields of manager_hub_ops.
const manager_hub_ops manager_hub_plugin = {Show_hold, Show_meter,
                                            [](Com* c) { c->Met_a_jour_Manager_vel_chord(); }};
