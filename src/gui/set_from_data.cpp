/*
 * Copies model values into the GUI's controls, driven by one table. Each row tells how to reach a
 * control and its model field from the hub, and its kind decides how the value is shown.
 * Set_from_data applies all rows in table order, then fills two text documents; the keyed
 * Set_control applies a single row and leaves those documents alone. Both go through the same
 * per-row function, which passes over a control or model object the hub does not have. Combos and
 * ranges notify asynchronously, so their handlers run after the pass, not in the middle of it.
 */
#include "gui/set_from_data.h"

#include <cmath>
#include <mutex>

#include "composer/markov.h"
#include "display/netplot.h"
#include "display/tunplot.h"
#include "gui/model_text.h"
#include "gui/page_base.h"
#include "processor/manager.h"
#include "processor/pitch.h"
#include "synth/dynsyn.h"
#include "synth/edsyn.h"
#include "synth/midi.h"
#include "tuning/lirvane.h"
#include "tuning/tuning.h"

namespace {
// The overloads let the field's declared type choose which pointer of Model_field is set, so a
// table row need not state the type. A field of a type with no overload fails to compile. The
// address is kept, not the value, so the model object must outlive the use of the result.
Model_field Field(int* p) {
  Model_field f;
  f.i = p;
  return f;
}
Model_field Field(double* p) {
  Model_field f;
  f.d = p;
  return f;
}
// Atomic fields need their own overloads, because a pointer to std::atomic<int> does not convert
// to a pointer to int.
Model_field Field(std::atomic<int>* p) {
  Model_field f;
  f.a = p;
  return f;
}
Model_field Field(std::atomic<double>* p) {
  Model_field f;
  f.ad = p;
  return f;
}
// Set_control calls Number on these fields too, before it looks at the kind, so Number has to
// accept a Model_field with only the string pointer set.
Model_field Field(std::string* p) {
  Model_field f;
  f.s = p;
  return f;
}

using K = Control_kind;
// A row's model field on one of the hub's model objects, and its control: the hub member named as the key.
#define LV_FIELD(object, field) [](Com& c) { return c.object ? Field(&c.object->field) : Model_field{}; }
// The stated return type gives every lambda the same signature whatever the member's own class, so
// all of them fit one function pointer. Set_control casts back to the real class according to the
// row's kind.
#define LV_CONTROL(key) [](Com& c) -> juce::Component* { return c.key; }
// The key is both the text to look up and the name of the hub member, so a misspelt one does not
// compile. For example, the Tuning_hold row gets the key "Tuning_hold", reads tuning->hold and
// shows it on the hub's Tuning_hold. The kind is not checked in this way: it must fit the
// control's real class, because the casts in Set_control are static.
#define LV_ROW(kind, key, object, field) {#key, kind, LV_FIELD(object, field), nullptr, LV_CONTROL(key), nullptr, 0, nullptr}
// One slider shows two fields, and the row bears the name of the lower one only. The key
// "Tunplot_o_min" sets both o_min and o_max, while "Tunplot_o_max" finds no row.
#define LV_RANGE(key, object, lower, upper) \
  {#key, K::range, LV_FIELD(object, lower), LV_FIELD(object, upper), LV_CONTROL(key), nullptr, 0, nullptr}
// Pasting _value onto the key names the hub member that receives the fraction: Tuning_latency
// fills Tuning_latency_value. The scale is the model value at which the meter is full.
#define LV_METER(key, object, field, scale) \
  {#key, K::meter, LV_FIELD(object, field), nullptr, LV_CONTROL(key), &Com::key##_value, scale, nullptr}
// The hub's own method does all the work, so the field function stays null and must not be called
// for this kind.
#define LV_REFRESH(key) {#key, K::refresh, nullptr, nullptr, LV_CONTROL(key), nullptr, 0, &Com::Met_a_jour_##key}

// Grouped by kind, each group in the order in which the state load applies the keys; the temperament
// first of all. The access-code field is never filled from the model.
const std::vector<Set_from_data_row> table = {
    LV_REFRESH(Tuning_temperament),
    LV_ROW(K::toggle, Tuning_leader, tuning, leader),
    LV_ROW(K::toggle, Tuning_Edit_Temperament, tuning, Edit_Temperament),
    LV_ROW(K::toggle, Tuning_freeze_mode, tuning, freeze_mode),
    LV_ROW(K::toggle, Tuning_hold, tuning, hold),
    LV_ROW(K::toggle, Tuning_opt_external_connect, tuning, opt_external_connect),
    LV_ROW(K::toggle, Tunplot_edit_forest, tunplot, edit_forest),
    LV_ROW(K::toggle, Tunplot_opt_staff, tunplot, opt_staff),
    LV_ROW(K::toggle, Netplot_opt_forest, netplot, opt_forest),
    LV_ROW(K::combo, Tuning_N_keys, tuning, N_keys),
    LV_ROW(K::combo, Tuning_opt_sustain, tuning, opt_sustain),
    LV_ROW(K::combo, Tuning_opt_candidate, tuning, opt_candidate),
    LV_ROW(K::combo, Tuning_opt_avoid_same, tuning, opt_avoid_same),
    LV_ROW(K::combo, Tuning_opt_syn, tuning, opt_syn),
    LV_ROW(K::combo, Tuning_id_input, tuning, id_input),
    LV_ROW(K::combo, Tuning_id_output, tuning, id_output),
    LV_ROW(K::slider, Tuning_E_n3, tuning, E_n3),
    LV_ROW(K::slider, Tuning_E_n5, tuning, E_n5),
    LV_ROW(K::slider, Tuning_E_n7, tuning, E_n7),
    LV_ROW(K::slider, Tuning_E_n11, tuning, E_n11),
    LV_ROW(K::slider, Tuning_E_n13, tuning, E_n13),
    LV_ROW(K::slider, Tuning_N_res, tuning, N_res),
    LV_ROW(K::slider, Tuning_best_reson, tuning, best_reson),
    LV_ROW(K::slider, Tuning_opt_restrict_D, tuning, opt_restrict_D),
    LV_ROW(K::slider, Manager_vel_chord, manager, vel_chord),
    LV_ROW(K::slider, Pitch_pos, pitch, pos),
    LV_ROW(K::slider, Tunplot_width_forest, tunplot, width_forest),
    LV_ROW(K::slider, EdSyn_choix_PC, edsyn, choix_PC),
    LV_ROW(K::slider, EdSyn_choix_volume, edsyn, choix_volume),
    LV_ROW(K::slider, EdSyn_choix_reverb, edsyn, choix_reverb),
    LV_ROW(K::slider, EdSyn_choix_chorus, edsyn, choix_chorus),
    LV_ROW(K::slider, EdSyn_choix_sature, edsyn, choix_sature),
    LV_ROW(K::slider, Midi_choix_MSB, midi, choix_MSB),
    LV_ROW(K::slider, Midi_choix_LSB, midi, choix_LSB),
    LV_ROW(K::slider, Midi_choix_PC, midi, choix_PC),
    // Pages 11, 37, 39-41, 44-46, 49, 50 (MIDI and audio).
    LV_ROW(K::toggle, Tuning_opt_scan_midicontrol, tuning, opt_scan_midicontrol),
    LV_ROW(K::toggle, Tuning_opt_trivial_midi_transmit, tuning, opt_trivial_midi_transmit),
    LV_ROW(K::toggle, Tuning_opt_no_pitchbend, tuning, opt_no_pitchbend),
    LV_ROW(K::toggle, Tuning_verbose, tuning, verbose),
    LV_ROW(K::toggle, Manager_verbose, manager, verbose),
    LV_ROW(K::toggle, Manager_verbose_mm, manager, verbose_mm),
    LV_ROW(K::toggle, Pitch_verbose, pitch, verbose),
    LV_ROW(K::toggle, Pitch_verbose2, pitch, verbose2),
    LV_ROW(K::toggle, Tunplot_verbose, tunplot, verbose),
    LV_ROW(K::toggle, Netplot_verbose, netplot, verbose),
    LV_ROW(K::toggle, Markov_verbose, markov, verbose),
    LV_ROW(K::toggle, Musician_verbose, musician, verbose),
    LV_ROW(K::toggle, Tuning_verbose_MM1, tuning, verbose_MM1),
    LV_ROW(K::toggle, Tuning_verbose_MMpitch1, tuning, verbose_MMpitch1),
    LV_ROW(K::toggle, Tuning_verbose_MMtunplot, tuning, verbose_MMtunplot),
    LV_ROW(K::toggle, Tuning_verbose_MMnetplot, tuning, verbose_MMnetplot),
    LV_ROW(K::toggle, Tuning_verbose_MMmusician, tuning, verbose_MMmusician),
    LV_ROW(K::toggle, Tuning_verbose_MMmanager, tuning, verbose_MMmanager),
    LV_ROW(K::toggle, Tuning_verbose_MMtuning, tuning, verbose_MMtuning),
    LV_ROW(K::toggle, Tuning_verbose_MMtuning1, tuning, verbose_MMtuning1),
    LV_ROW(K::toggle, Tuning_verbose_MMmidi, tuning, verbose_MMmidi),
    LV_ROW(K::toggle, Tuning_verbose_MMEC, tuning, verbose_MMEC),
    LV_ROW(K::toggle, Tuning_verbose_MM2, tuning, verbose_MM2),
    LV_ROW(K::toggle, Tuning_verbose_MM3, tuning, verbose_MM3),
    LV_ROW(K::toggle, Tuning_verbose_MMms1, tuning, verbose_MMms1),
    LV_ROW(K::toggle, Tuning_verbose_MMms2, tuning, verbose_MMms2),
    LV_ROW(K::toggle, Pitch_opt_detect_pitch, pitch, opt_detect_pitch),
    LV_ROW(K::toggle, Pitch_opt_audio_to_midi, pitch, opt_audio_to_midi),
    LV_ROW(K::toggle, Pitch_opt_TF_log, pitch, opt_TF_log),
    LV_ROW(K::toggle, Pitch_opt_variable_steps, pitch, opt_variable_steps),
    LV_ROW(K::toggle, DynSyn_opt_dynsyn, dynsyn, opt_dynsyn),
    LV_ROW(K::combo, Tuning_opt_transform_midi_out, tuning, opt_transform_midi_out),
    LV_ROW(K::combo, Tuning_opt_STM_mode, tuning, opt_STM_mode),
    LV_ROW(K::combo, Tuning_opt_MM_filter, tuning, opt_MM_filter),
    LV_ROW(K::combo, Pitch_opt_stabilise, pitch, opt_stabilise),
    LV_ROW(K::combo, Pitch_opt_slide_flute, pitch, opt_slide_flute),
    LV_ROW(K::slider, Midi_choix_volume, midi, choix_volume),
    LV_ROW(K::slider, Midi_choix_reverb, midi, choix_reverb),
    LV_ROW(K::slider, Midi_choix_chorus, midi, choix_chorus),
    LV_ROW(K::slider, Midi_choix_sature, midi, choix_sature),
    LV_ROW(K::slider, Midi_choix_vibrato_rate, midi, choix_vibrato_rate),
    LV_ROW(K::slider, Midi_choix_vibrato_depth, midi, choix_vibrato_depth),
    LV_ROW(K::slider, Midi_choix_vibrato_delay, midi, choix_vibrato_delay),
    LV_ROW(K::slider, Tuning_bite_midi_code, tuning, bite_midi_code),
    LV_ROW(K::slider, Tuning_breath_gain, tuning, breath_gain),
    LV_ROW(K::slider, Tuning_bite_gain, tuning, bite_gain),
    LV_ROW(K::slider, Tuning_bite_ac_gain, tuning, bite_ac_gain),
    LV_ROW(K::slider, Tuning_bend_gain, tuning, bend_gain),
    LV_ROW(K::slider, Tuning_key_delay, tuning, key_delay),
    LV_ROW(K::slider, Pitch_n_harmonics, pitch, n_harmonics),
    LV_ROW(K::slider, Pitch_fmin, pitch, fmin),
    LV_ROW(K::slider, Pitch_fmax, pitch, fmax),
    LV_ROW(K::slider, Pitch_I0, pitch, I0),
    LV_ROW(K::slider, Pitch_a_vel, pitch, a_vel),
    LV_ROW(K::slider, Pitch_seuil_C, pitch, seuil_C),
    LV_ROW(K::slider, Pitch_r, pitch, r),
    LV_ROW(K::slider, Pitch_n_note_seuil, pitch, n_note_seuil),
    LV_ROW(K::slider, Pitch_n_blank_seuil, pitch, n_blank_seuil),
    LV_ROW(K::slider, Pitch_x_seuil, pitch, x_seuil),
    LV_ROW(K::slider, Pitch_prec_pitch, pitch, prec_pitch),
    LV_ROW(K::slider, Pitch_duree_min_coulisse, pitch, duree_min_coulisse),
    LV_ROW(K::slider, Pitch_Dx1, pitch, Dx1),
    LV_ROW(K::slider, Pitch_Dx2, pitch, Dx2),
    LV_ROW(K::slider, Pitch_rate_cv, pitch, rate_cv),
    LV_RANGE(Tuning_shift_key_min, tuning, shift_key_min, shift_key_max),
    LV_RANGE(Tunplot_o_min, tunplot, o_min, o_max),
    LV_RANGE(Netplot_o_min, netplot, o_min, o_max),
    LV_RANGE(Netplot_x_min, netplot, x_min, x_max),
    LV_RANGE(Netplot_y_min, netplot, y_min, y_max),
    LV_RANGE(Netplot_z_min, netplot, z_min, z_max),
    LV_ROW(K::text, Tuning_name_temper, tuning, name_temper),
    LV_ROW(K::text, Manager_chord_name, manager, chord_name),
    LV_ROW(K::path, Pitch_nom_fichier_USB, pitch, nom_fichier_USB),
    LV_ROW(K::colour, Tuning_col, tuning, col),
    LV_ROW(K::colour, Tunplot_C_forest, tunplot, C_forest),
    LV_ROW(K::colour, Netplot_C_forest, netplot, C_forest),
    LV_ROW(K::colour, Netplot_C_bg, netplot, C_bg),
    LV_ROW(K::colour, Netplot_C_l, netplot, C_l),
    LV_ROW(K::colour, Netplot_C_ps, netplot, C_ps),
    LV_ROW(K::colour, Netplot_C_ps2, netplot, C_ps2),
    LV_ROW(K::colour, Netplot_C_text, netplot, C_text),
    LV_ROW(K::colour, Netplot_C_select, netplot, C_select),
    LV_ROW(K::colour, Netplot_C_vs, netplot, C_vs),
    LV_ROW(K::colour, Netplot_C_vol, netplot, C_vol),
    LV_ROW(K::colour, Netplot_C_ann2, netplot, C_ann2),
    LV_ROW(K::colour, Netplot_C_ann3, netplot, C_ann3),
    LV_METER(Tuning_latency, tuning, latency, 1),
    LV_METER(Tuning_latency_mean, tuning, latency_mean, 1),
    LV_METER(Tuning_bite_value, tuning, bite_value, 127),
    LV_METER(Lirvane_dis_Ln_min, lattice, dis_Ln_min, 30),
    LV_METER(Lirvane_N_lead, lattice, N_lead, 30),
    LV_METER(Lirvane_dis_tot, lattice, dis_tot, 30),
    LV_REFRESH(Tuning_opt_select),
    LV_REFRESH(Tuning_d_pitch),
    LV_REFRESH(Tuning_adjust_pitch_dt),
    LV_REFRESH(Tuning_d_key),
    LV_REFRESH(Tuning_adjust_key_dt),
    LV_REFRESH(Tuning_I_key_min),
    LV_REFRESH(Tuning_I_key_max),
    LV_REFRESH(Manager_c_stab_shift),
    LV_REFRESH(Manager_chord),
    LV_REFRESH(EdSyn_choix_category),
    LV_REFRESH(EdSyn_choix_name),
    LV_REFRESH(Midi_choix_synthe),
    LV_REFRESH(Midi_choix_bank),
    LV_REFRESH(Midi_choix_category),
    LV_REFRESH(Midi_choix_name),
    // The composer page (47) and the network page (48).
    LV_ROW(K::path, Markov_nom_fichier_markov, markov, nom_fichier_markov),
    LV_ROW(K::slider, Markov_Dt1, markov, Dt1),
    LV_ROW(K::slider, Markov_date_decalage, markov, date_decalage),
    LV_ROW(K::toggle, Markov_opt_tie, markov, opt_tie),
    LV_ROW(K::toggle, Markov_opt_sus, markov, opt_sus),
    LV_ROW(K::text, Tuning_name_server_IP, tuning, name_server_IP),
    LV_ROW(K::toggle, Tuning_opt_mute_EC, tuning, opt_mute_EC),
    // The root page's channel and the pitch-adjust page's switches.
    LV_ROW(K::combo, Tuning_ch_in, tuning, ch_in),
    LV_ROW(K::toggle, Tuning_opt_adjust_pitch, tuning, opt_adjust_pitch),
    LV_ROW(K::toggle, Tuning_opt_adjust_key, tuning, opt_adjust_key),
    // Page 22: the pitch view's display settings.
    LV_ROW(K::toggle, Tunplot_opt_label_frac, tunplot, opt_label_frac),
    LV_ROW(K::toggle, Tunplot_opt_display_ch_in, tunplot, opt_display_ch_in),
    LV_ROW(K::toggle, Tunplot_opt_show_mouse, tunplot, opt_show_mouse),
    LV_ROW(K::toggle, Tunplot_opt_display_note_properties, tunplot, opt_display_note_properties),
    LV_ROW(K::slider, Tunplot_coef, tunplot, coef),
    LV_ROW(K::slider, Tunplot_width_equal, tunplot, width_equal),
    LV_ROW(K::slider, Tunplot_width_temp, tunplot, width_temp),
    LV_ROW(K::slider, Tunplot_width_interv, tunplot, width_interv),
    LV_ROW(K::slider, Tunplot_width_min, tunplot, width_min),
    // Page 17 (lattice settings) and pages 23 to 28 (lattice-view settings).
    LV_ROW(K::combo, Tuning_i_dim, tuning, i_dim),
    LV_ROW(K::slider, Tuning_ch_out_min, tuning, ch_out_min),
    LV_ROW(K::slider, Tuning_ch_out_max, tuning, ch_out_max),
    LV_ROW(K::toggle, Tuning_opt_pre_filter, tuning, opt_pre_filter),
    LV_ROW(K::toggle, Netplot_opt_show_mouse, netplot, opt_show_mouse),
    LV_ROW(K::toggle, Netplot_opt_grid, netplot, opt_grid),
    LV_ROW(K::toggle, Netplot_opt_show_pitch_shift, netplot, opt_show_pitch_shift),
    LV_ROW(K::toggle, Netplot_opt_show_audio_pitch_shift, netplot, opt_show_audio_pitch_shift),
    LV_ROW(K::toggle, Netplot_opt_smooth, netplot, opt_smooth),
    LV_ROW(K::toggle, Netplot_opt_perspective, netplot, opt_perspective),
    LV_ROW(K::slider, Netplot_coef, netplot, coef),
    LV_ROW(K::slider, Netplot_radius_oct, netplot, radius_oct),
    LV_ROW(K::slider, Netplot_seuil_smooth, netplot, seuil_smooth),
    LV_ROW(K::slider, Netplot_x_pp, netplot, x_pp),
    LV_ROW(K::slider, Netplot_y_pp, netplot, y_pp),
    LV_ROW(K::slider, Netplot_z_pp, netplot, z_pp),
    LV_ROW(K::slider, Netplot_R2, netplot, R2),
    LV_ROW(K::slider, Netplot_C2, netplot, C2),
    // Pages 29 and 35: the manager's options.
    LV_ROW(K::toggle, Manager_warning_1, manager, warning_1),
    LV_ROW(K::toggle, Manager_opt_ajust_pitch, manager, opt_ajust_pitch),
    LV_ROW(K::slider, Manager_details, manager, details),
    // Developer page 31.
    LV_ROW(K::text, Tuning_temperaments_file, tuning, temperaments_file),
    // Pages 4, 5 and 19: the chord list's toggle, the chord change's toggle, the chord-list file's path.
    LV_ROW(K::toggle, Manager_opt_play_selected, manager, opt_play_selected),
    LV_ROW(K::toggle, Tuning_opt_force_change, tuning, opt_force_change),
    LV_ROW(K::path, Manager_chords_file, manager, chords_file),
};
#undef LV_FIELD
#undef LV_CONTROL
#undef LV_ROW
#undef LV_RANGE
#undef LV_METER
#undef LV_REFRESH
}  // namespace

// Hands out the table itself, not a copy. The vector is filled during start-up, so a static
// initializer in another source file must not rely on it being ready.
const std::vector<Set_from_data_row>& Set_from_data_table() { return table; }

// Gives the filled part of a meter, from 0 to 1. With a scale of 30, a value of 15 gives 0.5, 45
// gives 1 and -3 gives 0.
double Meter_fraction(double value, double scale) {
  const double f = value / scale;
  // NaN needs its own test: its comparisons are all false, so the clamp would return it unchanged.
  // An infinite value is clamped like a large one.
  return std::isnan(f) ? 0.0 : juce::jlimit(0.0, 1.0, f);
}

// Applies one row. Control and field are looked up again on each call, so a page built or a model
// object set since the last call is picked up.
void Set_control(Com& hub, const Set_from_data_row& row) {
  // Has to come before the field is read, since refresh rows have no field function.
  if (row.kind == K::refresh) {
    (hub.*row.refresh)();  // tests its own control
    return;
  }
  juce::Component* control = row.control(hub);
  const Model_field value = row.field(hub);
  // The control is null when its hub member is not set, and the field is empty when the model
  // object is null. In either case the row does nothing.
  if (!control || !value.Exists()) return;
  // Taken for every remaining kind; text, path and colour rows ignore it and read the pointers
  // instead.
  const double number = value.Number();
  switch (row.kind) {
    case K::toggle:
      // Any value but 0 shows as on. Because no handler runs, a field holding 2 stays 2 and is not
      // written back as 1.
      static_cast<juce::Button*>(control)->setToggleState(number != 0, juce::dontSendNotification);
      break;
    case K::combo:
      // Combo ids start at 1, as JUCE keeps 0 for no selection: index 0 selects id 1, index 3
      // selects id 4, and -1 clears the choice. The page's handler runs later, from the message
      // loop.
      static_cast<juce::ComboBox*>(control)->setSelectedId(int(number) + 1, juce::sendNotificationAsync);
      break;
    case K::slider:
      // The hub's own refreshes use the same helper, for example for Manager_vel_chord, so a value
      // looks the same by either route.
      Show_value(static_cast<juce::Slider*>(control), number);
      break;
    case K::range: {
      // Both thumbs at once: set one after the other, the lower thumb could not pass the old upper one.
      auto* s = static_cast<juce::Slider*>(control);
      // Only range rows have this second function. It reads from the same model object as the
      // lower field, so the test above has already covered a null object.
      const double upper = row.upper(hub).Number();
      // One differing thumb is enough to set both. When both already agree, nothing is sent and no
      // handler runs.
      if (s->getMinValue() != number || s->getMaxValue() != upper)
        s->setMinAndMaxValues(number, upper, juce::sendNotificationAsync);
      break;
    }
    case K::text:
      // The flag asks the editor to report the change, so its listeners hear of text set from the
      // model as well. A row whose field is not a string leaves the editor alone.
      if (value.s) static_cast<juce::TextEditor*>(control)->setText(Model_text(*value.s), true);
      break;
    case K::path:
      if (value.s) static_cast<Path_field*>(control)->Show_path(Model_text(*value.s));
      break;
    case K::colour:
      // No cast is needed, since every component has setColour. The signed field is reread as ARGB
      // bits: -16777216 is 0xff000000, opaque black. A field that is not a plain int gives 0,
      // which is fully transparent.
      control->setColour(juce::TextButton::buttonColourId, juce::Colour(juce::uint32(value.i ? *value.i : 0)));
      break;
    case K::meter:
      // The fraction goes to a hub member, not to the control, which serves here only as a sign
      // that the meter exists. Nothing here asks for a repaint.
      hub.*row.meter_value = Meter_fraction(number, row.scale);
      break;
    // Never reached, as refresh rows have returned above; the label keeps the kind named in the
    // switch.
    case K::refresh:
      break;
  }
}

// Searches the table from the start for an exact, case-sensitive match and stops at the first one.
// True means that a row exists, not that something was shown: the row may still have found no
// control or no model object.
bool Set_control(Com& hub, const std::string& key) {
  for (const Set_from_data_row& row : table)
    if (key == row.key) {
      Set_control(hub, row);
      return true;
    }
  return false;
}

// Answers from the table alone, without a hub, so the result is the same whether or not the
// control has been built.
bool Has_control_row(const std::string& key) {
  for (const Set_from_data_row& row : table)
    if (key == row.key) return true;
  return false;
}

// The full pass from model to controls. It can be repeated: toggles send nothing, and ranges that
// already agree are left as they are.
void Set_from_data(Com& hub) {
  // Table order matters here: the temperament's list is refreshed before any other control is set.
  for (const Set_from_data_row& row : table) Set_control(hub, row);
  if (hub.Tuning_s_MM && hub.tuning) {
    // Held while the string is converted and copied, so a thread that takes the same mutex cannot
    // change it halfway. It is released at the closing brace, before the second text is handled.
    std::lock_guard<std::mutex> lock(hub.tuning->mtx_s_MM);
    // The text goes into the document, with the editor pointer used only to tell whether the
    // window's editor exists. The whole content is replaced, not appended to.
    hub.doc_Tuning_s_MM.replaceAllContent(Model_text(hub.tuning->s_MM));
  }
  // Tested separately from the first text, so either editor may be absent without holding back the
  // other.
  if (hub.Tuning_s_EC && hub.tuning) hub.doc_Tuning_s_EC.replaceAllContent(Model_text(hub.tuning->s_EC));
}
