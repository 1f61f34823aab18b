/*
 * Sets the lattice dimension, the key layout, the output channels and the note filter in Tuning,
 * and offers two resets. Dimension and layout are also pushed to the host, after the model has
 * been updated. The channel sliders limit each other through Channel, and changes there raise the
 * manager's changed flag. The handlers use the hub's tuning, manager and plots without null tests,
 * so these must exist before the page is in use.
 */
#include "gui/pages/17_lattice.h"

#include "display/netplot.h"
#include "display/tunplot.h"
#include "processor/PluginProcessor.h"
#include "processor/manager.h"
#include "state/parameters.h"
#include "tuning/tuning.h"

namespace {
// Host parameters 1 and 2 follow the lattice dimension and the key layout; the push notifies the host
// only when the parameter differs.
void Push(Com& c, int index, int value) {
  // Without a processor or its parameters nothing is pushed, and the model keeps the new value all
  // the same.
  Processor* p = c.manager->processor;
  if (p && p->parameters) p->parameters->Push_host_parameter(index, value);
}

// The output-channel range: a value outside [low, high] is stored clamped and the slider moved to it.
void Channel(Com& c, juce::Slider* s, int& setting, int low, int high) {
  const double v = s->getValue();
  // This also ends the echo of a correction: once the slider has been moved to the stored channel,
  // its own event finds the two equal.
  if (v == double(setting)) return;
  setting = int(v);
  if (setting < low || setting > high) {
    // With ch_out_max at 10, moving the minimum to 12 stores 10; with ch_out_min at 4, moving the
    // maximum to 2 stores 4. The range can thus shrink to one channel but not turn round.
    setting = setting < low ? low : high;
    if (s->getValue() != double(setting)) s->setValue(setting, juce::sendNotificationAsync);
  }
  // Reached after a clamp too, even if that brought back the channel stored before.
  c.manager->changed = 1;
}
}  // namespace

Page_QV_17::Page_QV_17(Com* p_com_) : Page_base(p_com_, 17, "Page_QV_17") {
  // A reference to the hub itself, so the lambdas that capture &c stay valid after the constructor
  // returns. They fetch Tuning through it again instead of capturing t.
  Com& c = *p_com;
  Tuning& t = *c.tuning;
  At(Make_label(&Com::Tuning_i_dim_label, "Tuning_i_dim_label", " Dim:"), 12, 10, 40, 20);
  auto* dim = At(Make<juce::ComboBox>(&Com::Tuning_i_dim, "Tuning_i_dim"), 52, 10, 120, 20);
  dim->addItemList({"Total lirvane", "235", "2357", "2357,11", "2357,11,13", "2357,11,13,17"}, 1);
  // The list numbers its items from 1 and i_dim counts from 0, so i_dim 2 selects id 3, "2357".
  dim->setSelectedId(t.i_dim + 1, juce::sendNotificationAsync);
  dim->setTooltip("Dimension of the lirvane");
  dim->onChange = [&c, dim] {
    Tuning& tu = *c.tuning;
    int choice;
    if (Combo_choice(*dim, choice) && choice != tu.i_dim) {
      // The new dimension has to be stored before af_i_dim, which receives no argument.
      tu.i_dim = choice;
      tu.af_i_dim();
    }
    // Outside the test, so an event that repeats the stored choice still brings the host parameter
    // into line. It sends the model's value as it stands after af_i_dim, not the raw choice.
    Push(c, 1, tu.i_dim);
  };
  At(Make_label(&Com::Tuning_i_dim_pad, "Tuning_i_dim_pad"), 172, 10, 12, 20);

  At(Make_label(&Com::Tuning_N_keys_label, "Tuning_N_keys_label", "Number of keys/octave:"), 208, 10, 176, 20);
  auto* keys = At(Make<juce::ComboBox>(&Com::Tuning_N_keys, "Tuning_N_keys"), 384, 10, 120, 20);
  keys->addItemList({"12 keys/oct.", "6 keys/oct.", "4 keys/oct.", "3,6,12,keys/oct.", "4,7,12,keys/oct."}, 1);
  keys->setSelectedId(t.N_keys + 1, juce::sendNotificationAsync);
  keys->setTooltip("Common choice for number of keys in each octave. 3=(C,E,Ab),  4=(C,E,G,A), "
                   "6=(C,D,E,F,G,A),  3,6,12 or 4,7,12 is a mixed of importances (some instruments may have "
                   "personnal choice)");
  keys->onChange = [&c, keys] {
    Tuning& tu = *c.tuning;
    int choice;
    if (Combo_choice(*keys, choice) && choice != tu.N_keys) {
      tu.N_keys = choice;
      // No follow-up method of Tuning is called for the key layout, so both plots and the manager
      // are flagged here by hand.
      c.tunplot->changed = 1;
      c.netplot->changed = 1;
      c.manager->changed = 1;
    }
    Push(c, 2, tu.N_keys);
  };
  At(Make_label(&Com::Tuning_N_keys_pad, "Tuning_N_keys_pad"), 504, 10, 12, 20);

  const char* channels = "range for midi channel out is [ch_out_min, ch_out_max] to get microtonality with pitch bend.";
  At(Make_label(&Com::Tuning_ch_out_min_label, "Tuning_ch_out_min_label", "ch_out_min:"), 12, 40, 88, 20);
  auto* low = At(Make_slider(&Com::Tuning_ch_out_min, "Tuning_ch_out_min", 1, 0), 100, 40, 120, 20);
  low->setTooltip(juce::String(channels) + " Warning: range is [0, 15]");
  low->onValueChange = [&c, low] {
    // The floor is the slider's own minimum and the ceiling is the other setting, read anew at
    // each move because it may have changed since.
    Channel(c, low, c.tuning->ch_out_min, int(low->getMinimum()), c.tuning->ch_out_max);
  };
  At(Make_label(&Com::Tuning_ch_out_min_pad, "Tuning_ch_out_min_pad"), 220, 40, 12, 20);
  At(Make_label(&Com::Tuning_ch_out_max_label, "Tuning_ch_out_max_label", "ch_out_max:"), 256, 40, 88, 20);
  auto* high = At(Make_slider(&Com::Tuning_ch_out_max, "Tuning_ch_out_max", 1, 15), 344, 40, 120, 20);
  high->setTooltip(juce::String(channels) + "  Warning: range is [0, 15]");
  high->onValueChange = [&c, high] {
    // The mirror case: the current ch_out_min is the floor and the slider's own maximum the
    // ceiling.
    Channel(c, high, c.tuning->ch_out_max, c.tuning->ch_out_min, int(high->getMaximum()));
  };
  At(Make_label(&Com::Tuning_ch_out_max_pad, "Tuning_ch_out_max_pad"), 464, 40, 12, 20);

  At(Make_label(&Com::Tuning_opt_pre_filter_pad, "Tuning_opt_pre_filter_pad"), 12, 70, 0, 20);
  auto* filter = At(Make<juce::ToggleButton>(&Com::Tuning_opt_pre_filter, "Tuning_opt_pre_filter"), 12, 70, 30, 20);
  // Shown as on without a notification, so building the page does not write opt_pre_filter; a
  // click does.
  filter->setToggleState(true, juce::dontSendNotification);
  filter->setTooltip("1: a midi message note_on on existing key_in is transformed to note_off, 0: no. Used in "
                     "PluginProcessor");
  filter->onClick = [&c, filter] {
    c.tuning->opt_pre_filter = filter->getToggleState() ? 1 : 0;
    c.manager->changed = 1;
  };
  At(Make_label(&Com::Tuning_opt_pre_filter_label, "Tuning_opt_pre_filter_label", ":opt_pre_filter"), 42, 70, 132, 20);

  At(Make_label(&Com::Reset_notes_pad, "Reset_notes_pad"), 12, 100, 0, 20);
  auto* reset_notes =
      At(Make<juce::TextButton>(&Com::Reset_notes_button, "Reset_notes_button", "Reset notes"), 12, 100, 120, 20);
  reset_notes->setTooltip("Reset all the notes of this plugin (color) (sends midi message off for each, this clean "
                          "the list) MIDICONTROL:TINYPAD, M=0x99, C=0x33, R=[1, 127]");
  reset_notes->onClick = [&c] { c.manager->Reset_notes(); };
  At(Make_label(&Com::Reset_pitch_shift_pad, "Reset_pitch_shift_pad"), 156, 100, 0, 20);
  auto* reset_pitch =
      At(Make<juce::TextButton>(&Com::Reset_pitch_shift_button, "Reset_pitch_shift_button", "Reset pitch shift"), 156,
         100, 168, 20);
  reset_pitch->setTooltip("If the list of notes is empty, this reset the pitch to X0=60, n_min = 0 "
                          "MIDICONTROL:TINYPAD, M=0x99, C=0x2e, R=[1, 127]");
  // The condition in the tooltip, an empty note list, is not tested here; the call is made on any
  // click and the decision rests with Reset_pitch.
  reset_pitch->onClick = [&c] { c.manager->Reset_pitch(); };
  Trace_end();
}
