/*
 * Builds the page for the internal synthesizers. A selector stores the engine in the tuning and
 * marks the manager changed, the program and sound sliders act on the EdSyn object, and a switch
 * sets the DynSyn option. The program is also pushed to the host parameters.
 */
#include "gui/pages/46_synth_choice.h"

#include "processor/PluginEditor.h"
#include "processor/PluginProcessor.h"
#include "processor/manager.h"
#include "state/parameters.h"
#include "synth/dynsyn.h"
#include "synth/edsyn.h"
#include "tuning/tuning.h"

namespace {

constexpr int host_parameter_PC = 3;  // EdSyn_choix_PC

struct Sound_slider {
  juce::Slider* Com::*member;
  const char* id;
  const char* label;
  int x;
  int EdSyn::*setting;
  int controller;
  int initial;
};
const Sound_slider sounds[] = {
    {&Com::EdSyn_choix_volume, "EdSyn_choix_volume", "volume:", 12, &EdSyn::choix_volume, 7, 127},
    // The engine ignores controller 92; it is queued all the same, for a synthesizer that reads it.
    {&Com::EdSyn_choix_sature, "EdSyn_choix_sature", "sature:", 224, &EdSyn::choix_sature, 92, 0},
};

}  // namespace

Page_QV_46::Page_QV_46(Com* p_com_) : Page_rows(p_com_, 46, "Page_QV_46") {
  Tuning& t = *p_com->tuning;
  // Both references are kept by handlers, so the tuning and the EdSyn object must exist first and
  // outlive the controls.
  EdSyn& edsyn = *p_com->edsyn;
  Label("Internal synth.:", 12, 10, 128);
  auto* choice = Combo(&Com::Tuning_opt_syn, "Tuning_opt_syn", {"none", "MidiSyn", "Simple", "DynSyn"}, t.opt_syn,
                       [this, &t] {
                         if (!Store_choice(p_com->Tuning_opt_syn, t.opt_syn)) return;
                         // Choice 1 is "MidiSyn", the engine these controls belong to; 0, 2 and 3
                         // pass false.
                         p_com->Enable_EdSyn_controls(t.opt_syn == 1);
                         p_com->manager->changed = 1;  // the audio side takes the choice at the next tick
                       });
  choice->setTooltip(
      "Which internal synthetizer to use, that will produce sounds. In any case there is midi output, you can use an "
      "external synthetizer");
  At(choice, 140, 10, 120, row_height);
  Label({}, 260, 10, 12);

  auto* program = Slider(&Com::EdSyn_choix_PC, "EdSyn_choix_PC", 1, 121, [this, &edsyn] {
    // The lookup needs a stored change, but the push below runs at each call and reads choix_PC
    // afterwards, so it sends the value the lookup left.
    if (Store_value(p_com->EdSyn_choix_PC, edsyn.choix_PC)) edsyn.af_choix_PC();
    // Also after the selector moved the slider itself: the host parameter follows the program.
    p_com->editor->processor.parameters->Push_host_parameter(host_parameter_PC, edsyn.choix_PC);
  });
  program->setTooltip("PC  (Program Change) code  for output instrument");
  Row("P.C. :", 12, 40, program);

  for (const Sound_slider& row : sounds) {
    auto* s = Slider(row.member, row.id, 1, row.initial, [this, &edsyn, row] {
      if (!Store_value(p_com->*row.member, edsyn.*row.setting)) return;
      // Repeats the controller on channels 0 to 15, so a volume of 100 goes out as controller 7
      // sixteen times.
      for (int ch = 0; ch < 16; ++ch) edsyn.Control_Change(ch, row.controller, edsyn.*row.setting);
    });
    Row(row.label, row.x, 70, s);
  }
  // Writes straight to the DynSyn object as 1 or 0, without marking the manager changed.
  Toggle(&Com::DynSyn_opt_dynsyn, "DynSyn_opt_dynsyn", 436, 70, ":internal synth. dynsyn", true,
         "1: use the internal synthetizer dyn of Dovek. 0: no, so use a synthetizer put on the midi output",
         [this] { p_com->dynsyn->opt_dynsyn = p_com->DynSyn_opt_dynsyn->getToggleState() ? 1 : 0; });
  Trace_end();
}
