/*
 * Ties the keys of the saved state to the live variables behind them, with a type, a default and a
 * range for each, so that code can walk one table instead of naming variables. A row's accessor
 * takes the Parameters of one instance and returns a State_field, a handle pointing at the
 * variable itself. For an integer, text goes through Read_integer, then Loaded_number, then
 * Set_number; the order matters because Set_number checks nothing. The table is constant and holds
 * no instance data, so several instances can share it, and a handle must not outlive the object it
 * points into.
 */
#include "state/state_attributes.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "composer/markov.h"
#include "display/netplot.h"
#include "display/tunplot.h"
#include "processor/manager.h"
#include "processor/pitch.h"
#include "state/parameters.h"
#include "synth/dynsyn.h"
#include "synth/edsyn.h"
#include "synth/midi.h"
#include "tuning/lirvane.h"
#include "tuning/tuning.h"

// Reads through whichever numeric pointer is set, widening an int to double, which is exact for a
// 32-bit int. A handle with no numeric pointer gives 0.0: that covers a text field, whose value is
// reached through s, and the empty handle a row returns when its owner is null. The result alone
// therefore does not tell a stored zero from a missing variable; a caller that needs the
// difference has to look at the pointers.
double State_field::Number() const {
  // Field sets at most one of these pointers, so the order of the tests decides nothing. The
  // atomic ones are loaded one at a time: cx and cy of a window moved during a save may come from
  // two different moments, though neither is ever a torn value.
  return i ? double(*i) : d ? *d : ai ? double(ai->load()) : ad ? ad->load() : 0.0;
}

// The counterpart of Number: stores into the variable the handle points at, and does nothing for a
// text field or an empty handle. It is const because the handle stays the same and only its target
// changes. The value must already have passed Loaded_number, since no range or finiteness is
// checked here.
void State_field::Set_number(double value) const {
  // The conversion drops the fraction towards zero, so 2.9 is stored as 2 and -2.9 as -2. It is
  // defined only for a value that fits an int; a NaN or 3e9 would be undefined behaviour, which is
  // why the range has to be applied before this call.
  if (i) *i = int(value);
  if (d) *d = value;
  // The windows' geometry takes this path, as its members are std::atomic<int>. The store makes
  // the single number visible whole to another thread, but it does not group the four numbers of a
  // window into one update.
  if (ai) ai->store(int(value));
  if (ad) ad->store(value);
}

// Parses decimal text for an integer attribute and returns it as a double, so that Loaded_number
// can judge integers and reals alike. Leading blanks and a sign are accepted and parsing stops at
// the first character that does not fit: "12abc" gives 12, "3.7" gives 3, "0x10" gives 0. Nothing
// reports a malformed text; its 0 is then treated like a 0 that was really written, so a row with
// the range 2 to 30 turns it into 2.
double Read_integer(const std::string& text) {
  // The wide type keeps a number too big for an int recognisable as too big. "4294967297" stays
  // 4294967297 and ends at the row's maximum, whereas cut down to 32 bits it would become 1 and
  // pass as a valid choice.
  const long long read = std::strtoll(text.c_str(), nullptr, 10);  // 0 for a text without leading digits
  // A double holds every integer up to 2^53 exactly, so no value in the int range is altered here.
  // Rounding touches only far larger numbers, which the ranges of the table exclude anyway. In a
  // window row such an extreme leads to the default rather than to a bound.
  return double(read);  // beyond long long: its extreme, which the range then clamps
}

// Turns a number read from a state into one the row permits; both bounds are themselves permitted.
// With Tuning_N_res (2 to 30, default 5), 12 stays 12, 40 becomes 30, 0 becomes 2 and a NaN
// becomes 5. With a window width (200 to 16384, default 600), 150 becomes 600 and not 200. The
// default is returned without being checked, so a row's default has to lie within its own range.
// Fractions are kept; an integer field loses them in Set_number.
double Loaded_number(const State_attribute& row, double value) {
  // This must come first. A NaN fails every comparison, so it would fall through the range test
  // and, in a clamping row, come out as the maximum. An infinity takes the default too, although
  // it could be clamped, because it says nothing about the value that was meant.
  if (!std::isfinite(value)) return row.default_number;
  if (value >= row.min && value <= row.max) return value;
  // For a window, the nearest bound would be a poor answer: a position of 40000 clamped to 32767
  // would still be far from view, while the default 20 puts the window back near the corner.
  if (row.out == Out_of_range::to_default) return row.default_number;
  // Only values outside the range get this far, so a single comparison settles which bound was
  // crossed. For Pitch_fmin, 10 gives 50 and 2000 gives 1000.
  return value < row.min ? row.min : row.max;
}

namespace {
// Wraps the address of a variable in a State_field, choosing the member from the variable's type,
// so a row need not say how its variable is stored. Moving a variable from int to std::atomic<int>
// thus needs no change in its row. Inside this template T is the variable's type; further down the
// same letter is an alias for Attribute_type. The row's declared type is not compared with the
// variable's, so the two have to be kept in agreement by hand.
template <class T>
State_field Field(T* p) {
  // Starts as a handle that points at nothing; one of the tests below fills it in. A type that
  // matches none of them, such as bool or float, compiles and leaves the handle empty, so a new
  // kind of variable needs its own member and its own test here, and a branch in Number and
  // Set_number.
  State_field f;
  // if constexpr discards the assignments that do not match T. With a plain if, all five would
  // have to compile for every T, and giving a double* to an int* member is an error. The match is
  // exact: a const int is not an int here.
  if constexpr (std::is_same_v<T, int>) f.i = p;
  if constexpr (std::is_same_v<T, double>) f.d = p;
  // Text has no path through Number and Set_number; whoever reads or writes it uses this pointer
  // directly.
  if constexpr (std::is_same_v<T, std::string>) f.s = p;
  // Deduction sees the whole std::atomic<int>, so this does not overlap with the plain int test.
  // Passing a pointer is also what makes atomics possible here, as they cannot be copied.
  if constexpr (std::is_same_v<T, std::atomic<int>>) f.ai = p;
  if constexpr (std::is_same_v<T, std::atomic<double>>) f.ad = p;
  return f;
}

using T = Attribute_type;
using Out = Out_of_range;
// Fills three columns of a row at once: minimum, maximum and what to do outside them. The range is
// that of an int, so an integer row still turns 3000000000 into 2147483647, which Set_number can
// convert, and negative values such as the default -65536 of Tuning_col pass unchanged. A
// real-valued row using it is held to the same span. In the text rows it merely fills the columns,
// since a text has no numeric range.
#define NO_RANGE double(INT_MIN), double(INT_MAX), Out::clamp
// A window off every screen X can address, or of a size no screen shows, opens where a new one does.
#define WINDOW_PLACE -32768, 32767, Out::to_default
// Each number of a window is judged separately. A saved width of 199 with a height of 700 gives
// 600 by 700, and a position that is out of range does not disturb the size. A width of exactly
// 200 is kept.
#define WINDOW_SIZE 200, 16384, Out::to_default
// Writes the accessor for a variable that belongs to one of the owner objects. The pointer is
// tested at each call, so a row can be used on a Parameters whose owner is null: it yields an
// empty handle, which reads as 0 and ignores writes. The lambda captures nothing and gets the
// instance as its argument, which lets one table serve them all. The window and list rows are
// written out instead, because those variables sit in Parameters itself and need no test.
#define LV_FIELD(object, field) [](Parameters& p) { return p.object ? Field(&p.object->field) : State_field{}; }

// The access code is kept out of the state on purpose: a project file must not carry it.
const std::vector<State_attribute> table = {
    {"Tuning_s_MM_cx", T::I, 20, nullptr, WINDOW_PLACE, [](Parameters& p) { return Field(&p.windows[0].cx); }},
    {"Tuning_s_MM_cy", T::I, 20, nullptr, WINDOW_PLACE, [](Parameters& p) { return Field(&p.windows[0].cy); }},
    {"Tuning_s_MM_wx", T::I, 600, nullptr, WINDOW_SIZE, [](Parameters& p) { return Field(&p.windows[0].wx); }},
    {"Tuning_s_MM_wy", T::I, 600, nullptr, WINDOW_SIZE, [](Parameters& p) { return Field(&p.windows[0].wy); }},
    {"Tuning_s_EC_cx", T::I, 20, nullptr, WINDOW_PLACE, [](Parameters& p) { return Field(&p.windows[1].cx); }},
    {"Tuning_s_EC_cy", T::I, 20, nullptr, WINDOW_PLACE, [](Parameters& p) { return Field(&p.windows[1].cy); }},
    {"Tuning_s_EC_wx", T::I, 600, nullptr, WINDOW_SIZE, [](Parameters& p) { return Field(&p.windows[1].wx); }},
    {"Tuning_s_EC_wy", T::I, 600, nullptr, WINDOW_SIZE, [](Parameters& p) { return Field(&p.windows[1].wy); }},
    {"Pitch_Display_Signal_cx", T::I, 20, nullptr, WINDOW_PLACE, [](Parameters& p) { return Field(&p.windows[2].cx); }},
    {"Pitch_Display_Signal_cy", T::I, 20, nullptr, WINDOW_PLACE, [](Parameters& p) { return Field(&p.windows[2].cy); }},
    {"Pitch_Display_Signal_wx", T::I, 600, nullptr, WINDOW_SIZE, [](Parameters& p) { return Field(&p.windows[2].wx); }},
    {"Pitch_Display_Signal_wy", T::I, 600, nullptr, WINDOW_SIZE, [](Parameters& p) { return Field(&p.windows[2].wy); }},
    {"Pitch_Display_Correlation_cx", T::I, 20, nullptr, WINDOW_PLACE, [](Parameters& p) { return Field(&p.windows[3].cx); }},
    {"Pitch_Display_Correlation_cy", T::I, 20, nullptr, WINDOW_PLACE, [](Parameters& p) { return Field(&p.windows[3].cy); }},
    {"Pitch_Display_Correlation_wx", T::I, 600, nullptr, WINDOW_SIZE, [](Parameters& p) { return Field(&p.windows[3].wx); }},
    {"Pitch_Display_Correlation_wy", T::I, 600, nullptr, WINDOW_SIZE, [](Parameters& p) { return Field(&p.windows[3].wy); }},
    {"Pitch_Display_FT_cx", T::I, 20, nullptr, WINDOW_PLACE, [](Parameters& p) { return Field(&p.windows[4].cx); }},
    {"Pitch_Display_FT_cy", T::I, 20, nullptr, WINDOW_PLACE, [](Parameters& p) { return Field(&p.windows[4].cy); }},
    {"Pitch_Display_FT_wx", T::I, 600, nullptr, WINDOW_SIZE, [](Parameters& p) { return Field(&p.windows[4].wx); }},
    {"Pitch_Display_FT_wy", T::I, 600, nullptr, WINDOW_SIZE, [](Parameters& p) { return Field(&p.windows[4].wy); }},
    {"Pitch_Display_slider_pos_cx", T::I, 20, nullptr, WINDOW_PLACE, [](Parameters& p) { return Field(&p.windows[5].cx); }},
    {"Pitch_Display_slider_pos_cy", T::I, 20, nullptr, WINDOW_PLACE, [](Parameters& p) { return Field(&p.windows[5].cy); }},
    {"Pitch_Display_slider_pos_wx", T::I, 600, nullptr, WINDOW_SIZE, [](Parameters& p) { return Field(&p.windows[5].wx); }},
    {"Pitch_Display_slider_pos_wy", T::I, 600, nullptr, WINDOW_SIZE, [](Parameters& p) { return Field(&p.windows[5].wy); }},
    {"Tunplot_Dessin_cx", T::I, 20, nullptr, WINDOW_PLACE, [](Parameters& p) { return Field(&p.windows[6].cx); }},
    {"Tunplot_Dessin_cy", T::I, 20, nullptr, WINDOW_PLACE, [](Parameters& p) { return Field(&p.windows[6].cy); }},
    {"Tunplot_Dessin_wx", T::I, 600, nullptr, WINDOW_SIZE, [](Parameters& p) { return Field(&p.windows[6].wx); }},
    {"Tunplot_Dessin_wy", T::I, 600, nullptr, WINDOW_SIZE, [](Parameters& p) { return Field(&p.windows[6].wy); }},
    {"Netplot_Dessin_cx", T::I, 20, nullptr, WINDOW_PLACE, [](Parameters& p) { return Field(&p.windows[7].cx); }},
    {"Netplot_Dessin_cy", T::I, 20, nullptr, WINDOW_PLACE, [](Parameters& p) { return Field(&p.windows[7].cy); }},
    {"Netplot_Dessin_wx", T::I, 600, nullptr, WINDOW_SIZE, [](Parameters& p) { return Field(&p.windows[7].wx); }},
    {"Netplot_Dessin_wy", T::I, 600, nullptr, WINDOW_SIZE, [](Parameters& p) { return Field(&p.windows[7].wy); }},
    {"Markov_Draw_plugins_cx", T::I, 20, nullptr, WINDOW_PLACE, [](Parameters& p) { return Field(&p.windows[8].cx); }},
    {"Markov_Draw_plugins_cy", T::I, 20, nullptr, WINDOW_PLACE, [](Parameters& p) { return Field(&p.windows[8].cy); }},
    {"Markov_Draw_plugins_wx", T::I, 600, nullptr, WINDOW_SIZE, [](Parameters& p) { return Field(&p.windows[8].wx); }},
    {"Markov_Draw_plugins_wy", T::I, 600, nullptr, WINDOW_SIZE, [](Parameters& p) { return Field(&p.windows[8].wy); }},
    {"S_Tuning_L_temperaments_name", T::L, 0, "", NO_RANGE, [](Parameters& p) { return Field(&p.S_Tuning_L_temperaments_name); }},
    {"S_Tuning_L_temperaments", T::L, 0, "", NO_RANGE, [](Parameters& p) { return Field(&p.S_Tuning_L_temperaments); }},
    {"S_Manager_L_chords_name", T::L, 0, "", NO_RANGE, [](Parameters& p) { return Field(&p.S_Manager_L_chords_name); }},
    {"S_Manager_L_chords", T::L, 0, "", NO_RANGE, [](Parameters& p) { return Field(&p.S_Manager_L_chords); }},
    {"Tuning_temperament", T::I, 0, nullptr, 0, INT_MAX, Out::clamp, LV_FIELD(tuning, temperament)},
    {"Tuning_leader", T::I, 1, nullptr, 0, 1, Out::clamp, LV_FIELD(tuning, leader)},
    {"Tuning_i_dim", T::I, 4, nullptr, 0, 5, Out::clamp, LV_FIELD(tuning, i_dim)},
    {"Tuning_N_keys", T::I, 0, nullptr, 0, 4, Out::clamp, LV_FIELD(tuning, N_keys)},
    {"Tuning_Edit_Temperament", T::I, 0, nullptr, 0, 1, Out::clamp, LV_FIELD(tuning, Edit_Temperament)},
    {"Tuning_name_temper", T::S, 0, "", NO_RANGE, LV_FIELD(tuning, name_temper)},
    {"Tuning_temperaments_file", T::S, 0, "", NO_RANGE, LV_FIELD(tuning, temperaments_file)},
    {"Tuning_E_n3", T::I, 0, nullptr, -100, 100, Out::clamp, LV_FIELD(tuning, E_n3)},
    {"Tuning_E_n5", T::I, 0, nullptr, -100, 100, Out::clamp, LV_FIELD(tuning, E_n5)},
    {"Tuning_E_n7", T::I, 0, nullptr, -100, 100, Out::clamp, LV_FIELD(tuning, E_n7)},
    {"Tuning_E_n11", T::I, 0, nullptr, -1, 1, Out::clamp, LV_FIELD(tuning, E_n11)},
    {"Tuning_E_n13", T::I, 0, nullptr, -1, 1, Out::clamp, LV_FIELD(tuning, E_n13)},
    {"Tuning_freeze_mode", T::I, 0, nullptr, 0, 1, Out::clamp, LV_FIELD(tuning, freeze_mode)},
    {"Tuning_N_res", T::I, 5, nullptr, 2, 30, Out::clamp, LV_FIELD(tuning, N_res)},
    {"Tuning_opt_select", T::I, 1, nullptr, 1, 2, Out::clamp, LV_FIELD(tuning, opt_select)},
    {"Tuning_ch_out_min", T::I, 0, nullptr, 0, 15, Out::clamp, LV_FIELD(tuning, ch_out_min)},
    {"Tuning_ch_out_max", T::I, 15, nullptr, 0, 15, Out::clamp, LV_FIELD(tuning, ch_out_max)},
    {"Tuning_d_pitch", T::D, 0.1, nullptr, NO_RANGE, LV_FIELD(tuning, d_pitch)},
    {"Tuning_opt_adjust_pitch", T::I, 0, nullptr, 0, 1, Out::clamp, LV_FIELD(tuning, opt_adjust_pitch)},
    {"Tuning_adjust_pitch_dt", T::I, 20, nullptr, NO_RANGE, LV_FIELD(tuning, adjust_pitch_dt)},
    {"Tuning_d_key", T::D, 0.7, nullptr, NO_RANGE, LV_FIELD(tuning, d_key)},
    {"Tuning_opt_adjust_key", T::I, 0, nullptr, 0, 1, Out::clamp, LV_FIELD(tuning, opt_adjust_key)},
    {"Tuning_adjust_key_dt", T::I, 20, nullptr, NO_RANGE, LV_FIELD(tuning, adjust_key_dt)},
    {"Tuning_opt_sustain", T::I, 2, nullptr, 0, 2, Out::clamp, LV_FIELD(tuning, opt_sustain)},
    {"Tuning_opt_pre_filter", T::I, 1, nullptr, 0, 1, Out::clamp, LV_FIELD(tuning, opt_pre_filter)},
    {"Tuning_hold", T::I, 0, nullptr, 0, 1, Out::clamp, LV_FIELD(tuning, hold)},
    {"Tuning_latency", T::D, 0, nullptr, NO_RANGE, LV_FIELD(tuning, latency)},
    {"Tuning_latency_mean", T::D, 0, nullptr, NO_RANGE, LV_FIELD(tuning, latency_mean)},
    {"Tuning_bite_midi_code", T::I, 20, nullptr, 0, 127, Out::clamp, LV_FIELD(tuning, bite_midi_code)},
    {"Tuning_bite_value", T::I, 0, nullptr, 0, 127, Out::clamp, LV_FIELD(tuning, bite_value)},
    {"Tuning_breath_gain", T::I, 64, nullptr, 0, 127, Out::clamp, LV_FIELD(tuning, breath_gain)},
    {"Tuning_bite_gain", T::I, 64, nullptr, 0, 127, Out::clamp, LV_FIELD(tuning, bite_gain)},
    {"Tuning_bite_ac_gain", T::I, 64, nullptr, 0, 127, Out::clamp, LV_FIELD(tuning, bite_ac_gain)},
    {"Tuning_bend_gain", T::I, 64, nullptr, 0, 127, Out::clamp, LV_FIELD(tuning, bend_gain)},
    {"Tuning_key_delay", T::I, 8, nullptr, 0, 127, Out::clamp, LV_FIELD(tuning, key_delay)},
    {"Tuning_opt_transform_midi_out", T::I, 0, nullptr, 0, 2, Out::clamp, LV_FIELD(tuning, opt_transform_midi_out)},
    {"Tuning_verbose", T::I, 0, nullptr, 0, 1, Out::clamp, LV_FIELD(tuning, verbose)},
    {"Tuning_verbose_MM1", T::I, 0, nullptr, 0, 1, Out::clamp, LV_FIELD(tuning, verbose_MM1)},
    {"Tuning_verbose_MMpitch1", T::I, 0, nullptr, 0, 1, Out::clamp, LV_FIELD(tuning, verbose_MMpitch1)},
    {"Tuning_verbose_MMtunplot", T::I, 0, nullptr, 0, 1, Out::clamp, LV_FIELD(tuning, verbose_MMtunplot)},
    {"Tuning_verbose_MMnetplot", T::I, 0, nullptr, 0, 1, Out::clamp, LV_FIELD(tuning, verbose_MMnetplot)},
    {"Tuning_verbose_MMmusician", T::I, 0, nullptr, 0, 1, Out::clamp, LV_FIELD(tuning, verbose_MMmusician)},
    {"Tuning_verbose_MMmanager", T::I, 0, nullptr, 0, 1, Out::clamp, LV_FIELD(tuning, verbose_MMmanager)},
    {"Tuning_verbose_MMtuning", T::I, 0, nullptr, 0, 1, Out::clamp, LV_FIELD(tuning, verbose_MMtuning)},
    {"Tuning_verbose_MMtuning1", T::I, 0, nullptr, 0, 1, Out::clamp, LV_FIELD(tuning, verbose_MMtuning1)},
    {"Tuning_verbose_MMmidi", T::I, 0, nullptr, 0, 1, Out::clamp, LV_FIELD(tuning, verbose_MMmidi)},
    {"Tuning_verbose_MMEC", T::I, 0, nullptr, 0, 1, Out::clamp, LV_FIELD(tuning, verbose_MMEC)},
    {"Tuning_verbose_MM2", T::I, 0, nullptr, 0, 1, Out::clamp, LV_FIELD(tuning, verbose_MM2)},
    {"Tuning_verbose_MM3", T::I, 0, nullptr, 0, 1, Out::clamp, LV_FIELD(tuning, verbose_MM3)},
    {"Tuning_verbose_MMms1", T::I, 0, nullptr, 0, 1, Out::clamp, LV_FIELD(tuning, verbose_MMms1)},
    {"Tuning_verbose_MMms2", T::I, 0, nullptr, 0, 1, Out::clamp, LV_FIELD(tuning, verbose_MMms2)},
    {"Tuning_opt_MM_filter", T::I, 0, nullptr, 0, 1, Out::clamp, LV_FIELD(tuning, opt_MM_filter)},
    {"Tuning_opt_scan_midicontrol", T::I, 0, nullptr, 0, 1, Out::clamp, LV_FIELD(tuning, opt_scan_midicontrol)},
    {"Tuning_opt_trivial_midi_transmit", T::I, 0, nullptr, 0, 1, Out::clamp, LV_FIELD(tuning, opt_trivial_midi_transmit)},
    {"Tuning_opt_no_pitchbend", T::I, 0, nullptr, 0, 1, Out::clamp, LV_FIELD(tuning, opt_no_pitchbend)},
    {"Tuning_opt_STM_mode", T::I, 0, nullptr, 0, 2, Out::clamp, LV_FIELD(tuning, opt_STM_mode)},
    {"Tuning_opt_candidate", T::I, 0, nullptr, 0, 4, Out::clamp, LV_FIELD(tuning, opt_candidate)},
    {"Tuning_opt_force_change", T::I, 1, nullptr, 0, 1, Out::clamp, LV_FIELD(tuning, opt_force_change)},
    {"Tuning_opt_avoid_same", T::I, 0, nullptr, 0, 1, Out::clamp, LV_FIELD(tuning, opt_avoid_same)},
    {"Tuning_shift_key_min", T::I, -7, nullptr, -20, 20, Out::clamp, LV_FIELD(tuning, shift_key_min)},
    {"Tuning_shift_key_max", T::I, 6, nullptr, -20, 20, Out::clamp, LV_FIELD(tuning, shift_key_max)},
    {"Tuning_best_reson", T::I, 0, nullptr, 0, 10, Out::clamp, LV_FIELD(tuning, best_reson)},
    {"Tuning_I_key_min", T::I, 48, nullptr, 0, 119, Out::clamp, LV_FIELD(tuning, I_key_min)},
    {"Tuning_I_key_max", T::I, 96, nullptr, 0, 119, Out::clamp, LV_FIELD(tuning, I_key_max)},
    {"Tuning_opt_restrict_D", T::I, 0, nullptr, 0, 10, Out::clamp, LV_FIELD(tuning, opt_restrict_D)},
    {"Tuning_ch_in", T::I, 0, nullptr, 0, 15, Out::clamp, LV_FIELD(tuning, ch_in)},
    {"Tuning_col", T::I, -65536, nullptr, NO_RANGE, LV_FIELD(tuning, col)},
    {"Tuning_opt_syn", T::I, 1, nullptr, 0, 3, Out::clamp, LV_FIELD(tuning, opt_syn)},
    {"Tuning_opt_external_connect", T::I, 0, nullptr, 0, 1, Out::clamp, LV_FIELD(tuning, opt_external_connect)},
    {"Tuning_name_server_IP", T::S, 0, nullptr, NO_RANGE, LV_FIELD(tuning, name_server_IP)},
    {"Tuning_id_input", T::I, 11, nullptr, 0, 11, Out::clamp, LV_FIELD(tuning, id_input)},
    {"Tuning_id_output", T::I, 0, nullptr, 0, 10, Out::clamp, LV_FIELD(tuning, id_output)},
    {"Tuning_opt_mute_EC", T::I, 1, nullptr, 0, 1, Out::clamp, LV_FIELD(tuning, opt_mute_EC)},
    {"Lirvane_dis_Ln_min", T::D, 0, nullptr, NO_RANGE, LV_FIELD(lattice, dis_Ln_min)},
    {"Lirvane_N_lead", T::I, 0, nullptr, NO_RANGE, LV_FIELD(lattice, N_lead)},
    {"Lirvane_dis_tot", T::D, 0, nullptr, NO_RANGE, LV_FIELD(lattice, dis_tot)},
    {"Manager_warning_1", T::I, 1, nullptr, 0, 1, Out::clamp, LV_FIELD(manager, warning_1)},
    {"Manager_c_stab_shift", T::D, 0.8, nullptr, NO_RANGE, LV_FIELD(manager, c_stab_shift)},
    {"Manager_opt_ajust_pitch", T::I, 1, nullptr, 0, 1, Out::clamp, LV_FIELD(manager, opt_ajust_pitch)},
    {"Manager_details", T::I, 0, nullptr, 0, 1, Out::clamp, LV_FIELD(manager, details)},
    {"Manager_chord", T::I, 0, nullptr, 0, INT_MAX, Out::clamp, LV_FIELD(manager, chord)},
    {"Manager_chord_name", T::S, 0, "", NO_RANGE, LV_FIELD(manager, chord_name)},
    {"Manager_opt_play_selected", T::I, 1, nullptr, 0, 1, Out::clamp, LV_FIELD(manager, opt_play_selected)},
    {"Manager_chords_file", T::S, 0, "", NO_RANGE, LV_FIELD(manager, chords_file)},
    {"Manager_vel_chord", T::I, 0, nullptr, 0, 127, Out::clamp, LV_FIELD(manager, vel_chord)},
    {"Manager_verbose", T::I, 0, nullptr, 0, 1, Out::clamp, LV_FIELD(manager, verbose)},
    {"Manager_verbose_mm", T::I, 0, nullptr, 0, 1, Out::clamp, LV_FIELD(manager, verbose_mm)},
    {"Pitch_opt_detect_pitch", T::I, 0, nullptr, 0, 1, Out::clamp, LV_FIELD(pitch, opt_detect_pitch)},
    {"Pitch_opt_stabilise", T::I, 1, nullptr, 0, 2, Out::clamp, LV_FIELD(pitch, opt_stabilise)},
    {"Pitch_opt_audio_to_midi", T::I, 1, nullptr, 0, 1, Out::clamp, LV_FIELD(pitch, opt_audio_to_midi)},
    {"Pitch_n_harmonics", T::I, 20, nullptr, 1, 30, Out::clamp, LV_FIELD(pitch, n_harmonics)},
    {"Pitch_opt_TF_log", T::I, 0, nullptr, 0, 1, Out::clamp, LV_FIELD(pitch, opt_TF_log)},
    {"Pitch_fmin", T::D, 260, nullptr, 50, 1000, Out::clamp, LV_FIELD(pitch, fmin)},
    {"Pitch_fmax", T::D, 3000, nullptr, 1010, 5000, Out::clamp, LV_FIELD(pitch, fmax)},
    {"Pitch_I0", T::D, -9, nullptr, -20, 0, Out::clamp, LV_FIELD(pitch, I0)},
    {"Pitch_a_vel", T::D, 20, nullptr, 10, 40, Out::clamp, LV_FIELD(pitch, a_vel)},
    {"Pitch_seuil_C", T::D, 0.1, nullptr, 0.01, 1, Out::clamp, LV_FIELD(pitch, seuil_C)},
    {"Pitch_r", T::D, 0.4, nullptr, 0.01, 2, Out::clamp, LV_FIELD(pitch, r)},
    {"Pitch_opt_variable_steps", T::I, 1, nullptr, 0, 1, Out::clamp, LV_FIELD(pitch, opt_variable_steps)},
    {"Pitch_n_note_seuil", T::I, 1, nullptr, 1, 10, Out::clamp, LV_FIELD(pitch, n_note_seuil)},
    {"Pitch_n_blank_seuil", T::I, 3, nullptr, 1, 10, Out::clamp, LV_FIELD(pitch, n_blank_seuil)},
    {"Pitch_x_seuil", T::D, 0.3, nullptr, 0, 2, Out::clamp, LV_FIELD(pitch, x_seuil)},
    {"Pitch_prec_pitch", T::D, 0.1, nullptr, 0, 2, Out::clamp, LV_FIELD(pitch, prec_pitch)},
    {"Pitch_opt_slide_flute", T::I, 0, nullptr, 0, 2, Out::clamp, LV_FIELD(pitch, opt_slide_flute)},
    {"Pitch_nom_fichier_USB", T::S, 0, "/dev/ttyUSB0", NO_RANGE, LV_FIELD(pitch, nom_fichier_USB)},
    {"Pitch_pos", T::I, 0, nullptr, 0, 80, Out::clamp, LV_FIELD(pitch, pos)},
    {"Pitch_duree_min_coulisse", T::D, 0.4, nullptr, 0, 2, Out::clamp, LV_FIELD(pitch, duree_min_coulisse)},
    {"Pitch_Dx1", T::D, 1.3, nullptr, 0.5, 3, Out::clamp, LV_FIELD(pitch, Dx1)},
    {"Pitch_Dx2", T::D, 1.6, nullptr, 0.5, 3, Out::clamp, LV_FIELD(pitch, Dx2)},
    {"Pitch_rate_cv", T::D, 0.3, nullptr, 0, 1, Out::clamp, LV_FIELD(pitch, rate_cv)},
    {"Pitch_verbose", T::I, 0, nullptr, 0, 1, Out::clamp, LV_FIELD(pitch, verbose)},
    {"Pitch_verbose2", T::I, 0, nullptr, 0, 1, Out::clamp, LV_FIELD(pitch, verbose2)},
    {"Tunplot_o_min", T::I, 3, nullptr, 0, 10, Out::clamp, LV_FIELD(tunplot, o_min)},
    {"Tunplot_o_max", T::I, 4, nullptr, 0, 10, Out::clamp, LV_FIELD(tunplot, o_max)},
    {"Tunplot_width_forest", T::I, 0, nullptr, 0, 3, Out::clamp, LV_FIELD(tunplot, width_forest)},
    {"Tunplot_C_forest", T::I, -9166336, nullptr, NO_RANGE, LV_FIELD(tunplot, C_forest)},
    {"Tunplot_edit_forest", T::I, 0, nullptr, 0, 1, Out::clamp, LV_FIELD(tunplot, edit_forest)},
    {"Tunplot_opt_label_frac", T::I, 0, nullptr, 0, 1, Out::clamp, LV_FIELD(tunplot, opt_label_frac)},
    {"Tunplot_opt_staff", T::I, 0, nullptr, 0, 1, Out::clamp, LV_FIELD(tunplot, opt_staff)},
    {"Tunplot_opt_display_ch_in", T::I, 1, nullptr, 0, 1, Out::clamp, LV_FIELD(tunplot, opt_display_ch_in)},
    {"Tunplot_coef", T::D, 10, nullptr, 1, 20, Out::clamp, LV_FIELD(tunplot, coef)},
    {"Tunplot_width_equal", T::I, 1, nullptr, 0, 3, Out::clamp, LV_FIELD(tunplot, width_equal)},
    {"Tunplot_width_temp", T::I, 5, nullptr, 1, 8, Out::clamp, LV_FIELD(tunplot, width_temp)},
    {"Tunplot_width_interv", T::I, 3, nullptr, 0, 5, Out::clamp, LV_FIELD(tunplot, width_interv)},
    {"Tunplot_width_min", T::I, 8, nullptr, 1, 16, Out::clamp, LV_FIELD(tunplot, width_min)},
    {"Tunplot_opt_show_mouse", T::I, 1, nullptr, 0, 1, Out::clamp, LV_FIELD(tunplot, opt_show_mouse)},
    {"Tunplot_opt_display_note_properties", T::I, 0, nullptr, 0, 1, Out::clamp, LV_FIELD(tunplot, opt_display_note_properties)},
    {"Tunplot_verbose", T::I, 0, nullptr, 0, 1, Out::clamp, LV_FIELD(tunplot, verbose)},
    {"Netplot_o_min", T::I, 3, nullptr, 0, 10, Out::clamp, LV_FIELD(netplot, o_min)},
    {"Netplot_o_max", T::I, 8, nullptr, 0, 10, Out::clamp, LV_FIELD(netplot, o_max)},
    {"Netplot_opt_forest", T::I, 0, nullptr, 0, 1, Out::clamp, LV_FIELD(netplot, opt_forest)},
    {"Netplot_C_forest", T::I, 874403139, nullptr, NO_RANGE, LV_FIELD(netplot, C_forest)},
    {"Netplot_opt_smooth", T::I, 1, nullptr, 0, 1, Out::clamp, LV_FIELD(netplot, opt_smooth)},
    {"Netplot_seuil_smooth", T::D, 0.8, nullptr, 0, 1, Out::clamp, LV_FIELD(netplot, seuil_smooth)},
    {"Netplot_opt_grid", T::I, 0, nullptr, 0, 1, Out::clamp, LV_FIELD(netplot, opt_grid)},
    {"Netplot_opt_show_pitch_shift", T::I, 0, nullptr, 0, 1, Out::clamp, LV_FIELD(netplot, opt_show_pitch_shift)},
    {"Netplot_opt_show_audio_pitch_shift", T::I, 0, nullptr, 0, 1, Out::clamp, LV_FIELD(netplot, opt_show_audio_pitch_shift)},
    {"Netplot_opt_perspective", T::I, 1, nullptr, 0, 1, Out::clamp, LV_FIELD(netplot, opt_perspective)},
    {"Netplot_x_pp", T::D, 5, nullptr, -10, 10, Out::clamp, LV_FIELD(netplot, x_pp)},
    {"Netplot_y_pp", T::D, 6, nullptr, -10, 10, Out::clamp, LV_FIELD(netplot, y_pp)},
    {"Netplot_z_pp", T::D, 9, nullptr, -10, 10, Out::clamp, LV_FIELD(netplot, z_pp)},
    {"Netplot_x_min", T::I, -2, nullptr, -20, 20, Out::clamp, LV_FIELD(netplot, x_min)},
    {"Netplot_x_max", T::I, 3, nullptr, -20, 20, Out::clamp, LV_FIELD(netplot, x_max)},
    {"Netplot_y_min", T::I, -2, nullptr, -5, 5, Out::clamp, LV_FIELD(netplot, y_min)},
    {"Netplot_y_max", T::I, 2, nullptr, -5, 5, Out::clamp, LV_FIELD(netplot, y_max)},
    {"Netplot_z_min", T::I, -1, nullptr, -3, 3, Out::clamp, LV_FIELD(netplot, z_min)},
    {"Netplot_z_max", T::I, 1, nullptr, -3, 3, Out::clamp, LV_FIELD(netplot, z_max)},
    {"Netplot_coef", T::D, 1, nullptr, 1, 20, Out::clamp, LV_FIELD(netplot, coef)},
    {"Netplot_R2", T::D, 0.24, nullptr, 0.02, 0.8, Out::clamp, LV_FIELD(netplot, R2)},
    {"Netplot_C2", T::D, 0.5, nullptr, 0.02, 0.8, Out::clamp, LV_FIELD(netplot, C2)},
    {"Netplot_C_bg", T::I, -16777216, nullptr, NO_RANGE, LV_FIELD(netplot, C_bg)},
    {"Netplot_C_l", T::I, -1865725162, nullptr, NO_RANGE, LV_FIELD(netplot, C_l)},
    {"Netplot_C_ps", T::I, -3454186, nullptr, NO_RANGE, LV_FIELD(netplot, C_ps)},
    {"Netplot_C_ps2", T::I, -3454186, nullptr, NO_RANGE, LV_FIELD(netplot, C_ps2)},
    {"Netplot_C_text", T::I, -1120043, nullptr, NO_RANGE, LV_FIELD(netplot, C_text)},
    {"Netplot_C_select", T::I, -16711936, nullptr, NO_RANGE, LV_FIELD(netplot, C_select)},
    {"Netplot_C_vs", T::I, -3454186, nullptr, NO_RANGE, LV_FIELD(netplot, C_vs)},
    {"Netplot_C_vol", T::I, -4880128, nullptr, NO_RANGE, LV_FIELD(netplot, C_vol)},
    {"Netplot_C_ann2", T::I, -1865725162, nullptr, NO_RANGE, LV_FIELD(netplot, C_ann2)},
    {"Netplot_C_ann3", T::I, -16777216, nullptr, NO_RANGE, LV_FIELD(netplot, C_ann3)},
    {"Netplot_radius_oct", T::D, 0.015, nullptr, 0.003, 0.03, Out::clamp, LV_FIELD(netplot, radius_oct)},
    {"Netplot_opt_show_mouse", T::I, 1, nullptr, 0, 1, Out::clamp, LV_FIELD(netplot, opt_show_mouse)},
    {"Netplot_verbose", T::I, 0, nullptr, 0, 1, Out::clamp, LV_FIELD(netplot, verbose)},
    {"Markov_nom_fichier_markov", T::S, 0, nullptr, NO_RANGE, LV_FIELD(markov, nom_fichier_markov)},
    {"Markov_Dt1", T::D, 2, nullptr, 0, 10, Out::clamp, LV_FIELD(markov, Dt1)},
    {"Markov_date_decalage", T::D, 0.1, nullptr, 0, 3, Out::clamp, LV_FIELD(markov, date_decalage)},
    {"Markov_opt_tie", T::I, 1, nullptr, 0, 1, Out::clamp, LV_FIELD(markov, opt_tie)},
    {"Markov_opt_sus", T::I, 0, nullptr, 0, 1, Out::clamp, LV_FIELD(markov, opt_sus)},
    {"Markov_verbose", T::I, 0, nullptr, 0, 1, Out::clamp, LV_FIELD(markov, verbose)},
    {"Musician_verbose", T::I, 0, nullptr, 0, 1, Out::clamp, LV_FIELD(musician, verbose)},
    {"EdSyn_choix_category", T::I, 0, nullptr, 0, INT_MAX, Out::clamp, LV_FIELD(edsyn, choix_category)},
    {"EdSyn_choix_name", T::I, 0, nullptr, 0, INT_MAX, Out::clamp, LV_FIELD(edsyn, choix_name)},
    {"EdSyn_choix_PC", T::I, 121, nullptr, 1, 127, Out::clamp, LV_FIELD(edsyn, choix_PC)},
    {"EdSyn_choix_volume", T::I, 127, nullptr, 0, 127, Out::clamp, LV_FIELD(edsyn, choix_volume)},
    {"EdSyn_choix_reverb", T::I, 100, nullptr, 0, 127, Out::clamp, LV_FIELD(edsyn, choix_reverb)},
    {"EdSyn_choix_chorus", T::I, 127, nullptr, 0, 127, Out::clamp, LV_FIELD(edsyn, choix_chorus)},
    {"EdSyn_choix_sature", T::I, 0, nullptr, 0, 127, Out::clamp, LV_FIELD(edsyn, choix_sature)},
    {"Midi_choix_synthe", T::I, 0, nullptr, 0, 3, Out::clamp, LV_FIELD(midi, choix_synthe)},
    {"Midi_choix_bank", T::I, 0, nullptr, 0, INT_MAX, Out::clamp, LV_FIELD(midi, choix_bank)},
    {"Midi_choix_category", T::I, 0, nullptr, 0, INT_MAX, Out::clamp, LV_FIELD(midi, choix_category)},
    {"Midi_choix_name", T::I, 0, nullptr, 0, INT_MAX, Out::clamp, LV_FIELD(midi, choix_name)},
    {"Midi_choix_MSB", T::I, 0, nullptr, 0, 127, Out::clamp, LV_FIELD(midi, choix_MSB)},
    {"Midi_choix_LSB", T::I, 0, nullptr, 0, 127, Out::clamp, LV_FIELD(midi, choix_LSB)},
    // Up to 128: the instrument tables number programs from 1, and an instrument at program 128 must stay
    // chosen rather than be clamped onto its neighbour.
    {"Midi_choix_PC", T::I, 1, nullptr, 0, 128, Out::clamp, LV_FIELD(midi, choix_PC)},
    {"Midi_choix_volume", T::I, 80, nullptr, 0, 127, Out::clamp, LV_FIELD(midi, choix_volume)},
    {"Midi_choix_reverb", T::I, 100, nullptr, 0, 127, Out::clamp, LV_FIELD(midi, choix_reverb)},
    {"Midi_choix_chorus", T::I, 127, nullptr, 0, 127, Out::clamp, LV_FIELD(midi, choix_chorus)},
    {"Midi_choix_sature", T::I, 0, nullptr, 0, 127, Out::clamp, LV_FIELD(midi, choix_sature)},
    {"Midi_choix_vibrato_rate", T::I, 0, nullptr, 0, 127, Out::clamp, LV_FIELD(midi, choix_vibrato_rate)},
    {"Midi_choix_vibrato_depth", T::I, 0, nullptr, 0, 127, Out::clamp, LV_FIELD(midi, choix_vibrato_depth)},
    {"Midi_choix_vibrato_delay", T::I, 0, nullptr, 0, 127, Out::clamp, LV_FIELD(midi, choix_vibrato_delay)},
    {"DynSyn_opt_dynsyn", T::I, 1, nullptr, 0, 1, Out::clamp, LV_FIELD(dynsyn, opt_dynsyn)},
};
#undef NO_RANGE
#undef WINDOW_PLACE
#undef WINDOW_SIZE
#undef LV_FIELD
}  // namespace

// Gives the whole table by reference, without a copy, in the order the rows are written above;
// that order does not change while the program runs. The table is built during static
// initialisation, so this must not be called from the initialiser of a global in another source
// file, where it might not exist yet.
const std::vector<State_attribute>& State_attributes() { return table; }

// Finds the row for a key, or nullptr when the table has none, which the caller has to test before
// using the result. The pointer refers into the constant table, so it stays valid for as long as
// the program runs and must not be freed. The key must be a terminated string and not null.
const State_attribute* Find_state_attribute(const char* key) {
  // A linear search comparing characters, not addresses, so a key built at run time matches as
  // well as a literal. Case and spelling count: "Manager_opt_ajust_pitch" is found,
  // "manager_opt_ajust_pitch" is not. Were a key entered twice, the earlier row would hide the
  // later one, so a new row needs a key of its own.
  for (const State_attribute& row : table)
    if (std::strcmp(row.key, key) == 0) return &row;
  // An unknown key is an ordinary outcome rather than an error, and nothing is logged or thrown
  // for it.
  return nullptr;
}
