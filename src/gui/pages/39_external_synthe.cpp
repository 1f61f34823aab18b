/*
 * Builds the controls that set up an external synthesizer over MIDI. Three tables describe the
 * rows, and the constructor turns each row into a labelled control whose handler stores the value
 * in the Midi object. A selector then calls its own follow method, a bank or program slider calls
 * the instrument lookup, and a sound slider sends its controller on sixteen channels. These steps
 * run only when the store call returns true; the push of the program to the host does not depend
 * on it.
 */
#include "gui/pages/39_external_synthe.h"

#include "processor/PluginEditor.h"
#include "processor/PluginProcessor.h"
#include "state/parameters.h"
#include "synth/midi.h"

namespace {

constexpr int host_parameter_PC = 4;  // Midi_choix_PC

// One selector row. Member pointers name the combo box in Com, the setting in Midi and the method
// to call once the setting is stored, so a single loop can build the four selectors.
struct Choice_combo {
  juce::ComboBox* Com::*member;
  const char* id;
  const char* label;
  int x, y;
  int Midi::*setting;
  void (Midi::*follow)();
  // Null where the row has no tooltip; the loop tests it before use.
  const char* tooltip;
};
const Choice_combo combos[] = {
    {&Com::Midi_choix_synthe, "Midi_choix_synthe", "synthe:", 12, 10, &Midi::choix_synthe, &Midi::af_choix_synthe,
     "Select some external midi synthetizer. This will send midi messages to configure instruments. None: will send "
     "nothing."},
    {&Com::Midi_choix_bank, "Midi_choix_bank", "bank:", 12, 40, &Midi::choix_bank, &Midi::af_choix_bank, nullptr},
    {&Com::Midi_choix_category, "Midi_choix_category", "category:", 208, 40, &Midi::choix_category,
     &Midi::af_choix_category, nullptr},
    {&Com::Midi_choix_name, "Midi_choix_name", "name:", 436, 40, &Midi::choix_name, &Midi::af_choix_name, nullptr},
};

// The bank-select codes and the program: a move looks the three up among the instruments.
struct Code_slider {
  juce::Slider* Com::*member;
  const char* id;
  const char* label;
  int x;
  int Midi::*setting;
  const char* tooltip;
};
const Code_slider codes[] = {
    {&Com::Midi_choix_MSB, "Midi_choix_MSB", "MSB :", 12, &Midi::choix_MSB,
     "MSB (most significant bit) code of Bank select for output instrument"},
    {&Com::Midi_choix_LSB, "Midi_choix_LSB", "LSB :", 208, &Midi::choix_LSB,
     "LSB (less significant bit) code of Bank select for output instrument"},
    {&Com::Midi_choix_PC, "Midi_choix_PC", "P.C. :", 404, &Midi::choix_PC,
     "PC  (Program Change) code  for output instrument"},
};

// The sound controllers, queued on the sixteen channels at once.
struct Sound_slider {
  juce::Slider* Com::*member;
  const char* id;
  const char* label;
  int x, y;
  int Midi::*setting;
  // MIDI controller number that carries the value, for example 7 for the volume.
  int controller;
  int initial;
};
const Sound_slider sounds[] = {
    {&Com::Midi_choix_volume, "Midi_choix_volume", "volume:", 12, 100, &Midi::choix_volume, 7, 80},
    {&Com::Midi_choix_reverb, "Midi_choix_reverb", "reverb:", 224, 100, &Midi::choix_reverb, 91, 100},
    {&Com::Midi_choix_chorus, "Midi_choix_chorus", "chorus:", 12, 130, &Midi::choix_chorus, 93, 127},
    {&Com::Midi_choix_sature, "Midi_choix_sature", "sature:", 224, 130, &Midi::choix_sature, 92, 0},
    {&Com::Midi_choix_vibrato_rate, "Midi_choix_vibrato_rate", "vibrato rate:", 12, 160, &Midi::choix_vibrato_rate, 76,
     0},
    {&Com::Midi_choix_vibrato_depth, "Midi_choix_vibrato_depth", "vibrato depth:", 272, 160, &Midi::choix_vibrato_depth,
     77, 0},
    {&Com::Midi_choix_vibrato_delay, "Midi_choix_vibrato_delay", "vibrato delay:", 540, 160, &Midi::choix_vibrato_delay,
     78, 0},
};

}  // namespace

Page_QV_39::Page_QV_39(Com* p_com_) : Page_rows(p_com_, 39, "Page_QV_39") {
  // The handlers keep this reference, so the Midi object must exist before the page is built and
  // outlive its controls.
  Midi& midi = *p_com->midi;
  for (const Choice_combo& row : combos) {
    auto* c = Combo(row.member, row.id, [this, &midi, row] {
      if (Store_choice(p_com->*row.member, midi.*row.setting)) (midi.*row.follow)();
    });
    if (row.tooltip) c->setTooltip(row.tooltip);
    Row(row.label, row.x, row.y, c);
  }
  for (const Code_slider& row : codes) {
    // The program slider starts at 1 and the two bank codes at 0.
    auto* s = Slider(row.member, row.id, 1, row.setting == &Midi::choix_PC ? 1 : 0, [this, &midi, row] {
      if (Store_value(p_com->*row.member, midi.*row.setting)) midi.af_choix_PC();
      // The program follows the host parameter, also when the selector moved the slider itself; the
      // parameter spans 0..127, so a program of 128 stays the selector's.
      if (row.setting == &Midi::choix_PC && midi.choix_PC <= 127)
        p_com->editor->processor.parameters->Push_host_parameter(host_parameter_PC, midi.choix_PC);
    });
    s->setTooltip(row.tooltip);
    Row(row.label, row.x, 70, s);
  }
  for (const Sound_slider& row : sounds) {
    auto* s = Slider(row.member, row.id, 1, row.initial, [this, &midi, row] {
      // Without a newly stored value nothing is sent, which spares sixteen messages for each
      // repeated notification.
      if (!Store_value(p_com->*row.member, midi.*row.setting)) return;
      // Channels count from 0 to 15: moving the volume to 90 sends controller 7 with value 90 once
      // on each.
      for (int ch = 0; ch < 16; ++ch) midi.Control_Change(ch, row.controller, midi.*row.setting);
    });
    Row(row.label, row.x, row.y, s);
  }
  Button(&Com::Calibrate_pitch_bend_button, "Calibrate_pitch_bend_button", "Calibrate pitch bend", 808, 160, 192,
         [&midi] { midi.Calibrate_pitch_bend(); })
      ->setTooltip("Calibrate pitch bend of the external synthetizer to the range -2,+2");
  Trace_end();
}
