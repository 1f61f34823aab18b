/*
 * Builds the page that chooses how notes are sustained, storing the choice in the tuning and
 * marking the manager changed.
 */
#include "gui/pages/30_sustain.h"

#include "processor/manager.h"
#include "tuning/tuning.h"

Page_QV_30::Page_QV_30(Com* p_com_) : Page_base(p_com_, 30, "Page_QV_30") {
  At(Make_label(&Com::Tuning_opt_sustain_label, "Tuning_opt_sustain_label", "Method to obtain sustain:"), 12, 10, 200,
     row_height);
  auto* sustain = At(Make<juce::ComboBox>(&Com::Tuning_opt_sustain, "Tuning_opt_sustain"), 212, 10, 120, row_height);
  // Item ids are the setting plus one, because a combo box keeps id 0 for "nothing selected":
  // setting 2 shows item 3, which is also the fallback when there is no tuning.
  sustain->addItem("None", 1);
  sustain->addItem("sustain by bend", 2);
  sustain->addItem("sustain by bite", 3);
  // Not announced: a state loaded before the notification came would be overwritten by it.
  sustain->setSelectedId((p_com->tuning ? p_com->tuning->opt_sustain : 2) + 1, juce::dontSendNotification);
  sustain->setTooltip(
      "1: Bend message in  is interpreted as follows: A bend down marks the note as hold and stop its sustainito. . "
      "\n2: A small bite swith hold mode. A big bite erase all notes of the color");
  sustain->onChange = [this] {
    Tuning* t = p_com->tuning;
    int choice;
    // A missing tuning, no usable choice or an unchanged one ends here, so the manager is marked
    // only for a real change.
    if (!t || !Combo_choice(*p_com->Tuning_opt_sustain, choice) || choice == t->opt_sustain) return;
    t->opt_sustain = choice;
    if (p_com->manager) p_com->manager->changed = 1;
  };
  At(Make_label(&Com::Tuning_opt_sustain_pad, "Tuning_opt_sustain_pad"), 332, 10, 12, row_height);
  Trace_end();
}
