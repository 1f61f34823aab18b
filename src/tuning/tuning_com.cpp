// The tuning engine's calls into the control panel and the processor: the hub's controls and the two views
// for a new temperament selection and the edit switch, the exponent sliders, the Replace button, the tab
// bars, the edition's name, the entered access code and the release of another instance's note. Linked
// only into the plug-in; every entry runs on the message thread.
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <iostream>

#include "display/netplot.h"
#include "display/tunplot.h"
#include "gui/com.h"
#include "gui/page_base.h"
#include "processor/PluginProcessor.h"
#include "processor/manager.h"
#include "tuning/tuning.h"

namespace {
void Enable(juce::Component* c, bool on) {
  if (c) c->setEnabled(on);
}
void Toggle(juce::Button* b, bool on) {
  if (b) b->setToggleState(on, juce::dontSendNotification);
}

void Temperament_controls(Tuning& t) {
  Com& c = *t.p_com;
  const bool fixed = t.temperament != 0;
  Enable(c.Center_Temperament_button, fixed);
  Enable(c.Tuning_Edit_Temperament, fixed);
  for (juce::Button* b : c.Temperament_shift_button) Enable(b, fixed);
  Enable(c.Tuning_N_keys, !fixed);
  Enable(c.Adjust_key_min_button, !fixed);
  Toggle(c.Tuning_Edit_Temperament, t.Edit_Temperament != 0);
}

std::array<juce::Slider*, 5> Exponent_sliders_of(const Com& c) {
  return {c.Tuning_E_n3, c.Tuning_E_n5, c.Tuning_E_n7, c.Tuning_E_n11, c.Tuning_E_n13};
}

void Editing_controls(Com& c, bool on) {
  Enable(c.Tuning_name_temper, on);
  for (juce::Slider* s : Exponent_sliders_of(c)) Enable(s, on);
  Enable(c.Replace_key_button, on);
  Enable(c.Tuning_N_res, on);
  Enable(c.Remove_temperament_button, on);
  Enable(c.Duplicate_temperament_button, on);
}

void Edit_switch(Tuning& t) {
  Com& c = *t.p_com;
  Tunplot* tp = c.tunplot;
  Netplot* np = c.netplot;
  if (t.Edit_Temperament == 1) {
    if (tp && tp->edit_forest == 1) {  // forest editing gives way to temperament editing
      tp->edit_forest = 0;
      Toggle(c.Tunplot_edit_forest, false);
      tp->af_edit_forest();
    }
    Editing_controls(c, true);
    if (tp && tp->width_forest <= 1) {
      tp->width_forest = 2;
      c.Met_a_jour_Tunplot_width_forest();
      tp->changed = 1;
    }
    if (tp && tp->opt_staff == 1) {
      tp->opt_staff = 0;
      Toggle(c.Tunplot_opt_staff, false);
      tp->changed = 1;
    }
    if (np && np->opt_forest == 0) {
      np->opt_forest = 1;
      Toggle(c.Netplot_opt_forest, true);
      np->changed = 1;
    }
    if (c.Tuning_name_temper) c.Tuning_name_temper->setText(t.name_temper, true);
  } else {
    if (tp) {
      tp->width_forest = 1;
      c.Met_a_jour_Tunplot_width_forest();
      tp->changed = 1;
    }
    if (np && np->opt_forest == 1) {
      np->opt_forest = 0;
      Toggle(c.Netplot_opt_forest, false);
      np->changed = 1;
    }
    Editing_controls(c, false);
  }
}

void Exponent_sliders(Tuning& t) {
  const int values[5] = {t.E_n3, t.E_n5, t.E_n7, t.E_n11, t.E_n13};
  const auto sliders = Exponent_sliders_of(*t.p_com);
  for (std::size_t k = 0; k < 5; k++) {
    Show_value(sliders[k], values[k]);
  }
}

void Replace_text(Tuning& t) {
  juce::Button* b = t.p_com->Replace_key_button;
  if (b && b->getButtonText() != juce::String(t.replace_text)) b->setButtonText(t.replace_text);
}

void First_tab(Tuning& t, int bar) {
  // The root page's bar, or that of the temperament pages (page 1).
  const Page_base* page = t.p_com->page[bar == Tab_bar_root ? 0 : 1];
  if (page && page->tabs) page->tabs->setCurrentTabIndex(0);
}

std::string Edition_name(const Tuning& t) {
  return t.p_processor ? t.p_processor->getName().toStdString() : std::string();
}

std::string Password(const Tuning& t) { return t.p_manager ? t.p_manager->password : std::string(); }

bool Release_to_owner(Tuning& t, const Note& note) {
  if (!t.p_processor || note.owner == 0) return false;
  std::lock_guard<std::mutex> lock(mtx_lirvane);
  // An owner that has gone took its notes out of the lattice with it: nothing is left to end.
  Processor::Queue_release_to_owner(note);
  return true;
}

void Audio_side_line(Tuning& t, const char* line) {
  if (t.p_processor && !juce::MessageManager::existsAndIsCurrentThread())
    t.p_processor->trace_queue.Printf(false, "%s", line);  // the audio thread is its queue's one writer
  else
    std::cout << line << std::endl;
}
}  // namespace

// The names of the instances, in the order of the registry, and this one's place among them.
void Tuning::Refresh_list_plugins() {
  std::cout << "Tuning::Refresh_list_plugins()" << std::endl;
  L_names_plugins.clear();
  std::lock_guard<std::mutex> lock(mtx_lirvane);
  for (std::size_t i = 0; i < L_processors.size(); ++i) {
    const Processor* p = L_processors[i];
    L_names_plugins.push_back(p->tuning ? p->tuning->track_name : std::string());
    if (p == p_processor) i_plugin = int(i);
  }
}

const tuning_panel_ops tuning_panel_plugin = {Temperament_controls, Edit_switch,      Exponent_sliders,
                                              Replace_text,         First_tab,        Edition_name,
                                              Password,             Release_to_owner, Audio_side_line};
