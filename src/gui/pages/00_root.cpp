#include "gui/pages/00_root.h"

#include "display/netplot.h"
#include "display/tunplot.h"
#include "gui/pages/01_temperaments.h"
#include "gui/pages/09_midi.h"
#include "gui/pages/13_audio.h"
#include "gui/pages/15_developers.h"
#include "processor/bundle_resources.h"
#include "processor/manager.h"
#include "tuning/alert.h"
#include "tuning/tuning.h"

namespace {
// The build's documentation address, or else the user's guide that the build put into this bundle. The
// framework opens an address through the shell, inside double quotes, where a '$' of a folder's name would
// be expanded: the file's address carries it escaped.
juce::URL Help_address() {
  const juce::String address(LIRVANE_HELP_URL);
  if (address.isNotEmpty()) return juce::URL(address);
  return juce::URL(juce::URL(Bundle_resources().getChildFile("guide.html")).toString(false).replace("$", "%24"));
}
}  // namespace

Page_QV_0::Page_QV_0(Com* p_com_) : Page_base(p_com_, 0, "Page_QV_0") {
  Tuning* t = p_com->tuning;
  auto* help = At(Make<juce::HyperlinkButton>(&Com::Help_link, "Help_link", "Help", Help_address()), 12, 10, 64, 20);
  help->setTooltip("General help for lirvane. This is Lirvane version 1.1.12 from 20/04/2024");

  At(Make_label("Tuning_ch_in_label", "ch_in:"), 100, 10, 48, 20);
  auto* ch_in = At(Make<juce::ComboBox>(&Com::Tuning_ch_in, "Tuning_ch_in"), 148, 10, 120, 20);
  for (int id = 1; id <= 16; ++id) ch_in->addItem(juce::String(id), id);
  ch_in->setSelectedId(t ? t->ch_in + 1 : 1, juce::sendNotificationAsync);
  ch_in->setTooltip("input midi channel used for:\n  mouse on tunplot and netplot\n and change chord");
  ch_in->onChange = [this] { Channel_changed(); };
  At(Make_label("Tuning_ch_in_pad"), 268, 10, 12, 20);

  At(Make_label("Tuning_col_pad"), 304, 10, 0, 20);
  auto* col = At(Make<ColourChangeButton>(&Com::Tuning_col, "Tuning_col", p_com), 304, 10, 30, 20);
  col->setButtonText(" ");
  if (t) col->setColour(juce::TextButton::buttonColourId, juce::Colour(juce::uint32(t->col)));
  col->callback = &Com::Process_message_Tuning_col;
  col->setTooltip("Color of this input midi channel, used for notes displayed on tunplot and netplot.");

  auto* reset = Make_button(&Com::Reset_all_notes_button, "Reset_all_notes_button", "Reset all notes", 370, 10, 152);
  reset->setTooltip(
      "Reset all notes of all plugins  (sends midi message off for each, this clean the list) MIDICONTROL:TINYPAD, "
      "M=0x99, C=0x31, R=[1, 127]");
  reset->onClick = [c = p_com] {
    if (c->manager) c->manager->Reset_all_notes();
  };

  At(Make_label("Tunplot_o_min_label", "octaves:"), 546, 10, 64, 20);
  auto* octaves = At(Make_range(&Com::Tunplot_o_min, "Tunplot_o_min", 1, 3, 4), 610, 10, 120, 20);
  octaves->setTooltip(" minimal and maximal octave displayed on tunplot and netplot. Rem: 5 is the standard octave");
  octaves->onValueChange = [this] { Octaves_changed(); };
  At(Make_label("Tunplot_o_min_pad"), 730, 10, 12, 20);

  // The show buttons, each above its view's place; the hub wires them and puts the views there.
  Make_button(&Com::Show_Tunplot_button, "Show_Tunplot_button", "External Tunplot", 12, 40, 88)
      ->setTooltip("Show the tunplot window where notes are represented with their pitch");
  Make_button(&Com::Show_Netplot_button, "Show_Netplot_button", "External Netplot", 524, 40, 88)
      ->setTooltip("Show the netplot window where notes are represented on the lirvane");

  tab_bounds = {0, 470, 1024, 320};  // below the note views
  Make_tabs();
  Add_tab(root_tab_titles[0], new Page_QV_1(p_com));
  Add_tab(root_tab_titles[1], new Page_QV_9(p_com));
  Add_tab(root_tab_titles[2], new Page_QV_13(p_com));
  Add_tab(root_tab_titles[3], new Page_QV_15(p_com));
  End_tabs([this] { Tab_changed(); });
  Trace_end();
}

void Page_QV_0::resized() {
  Page_base::resized();
  // The note views while they are inside (the hub makes them and moves them out and back).
  if (p_com->Tunplot_Dessin && p_com->Tunplot_Dessin->getParentComponent() == this)
    p_com->Tunplot_Dessin->setBounds(12, 60, 500, 400);
  if (p_com->Netplot_Dessin && p_com->Netplot_Dessin->getParentComponent() == this)
    p_com->Netplot_Dessin->setBounds(524, 60, 500, 400);
}

void Page_QV_0::Channel_changed() {
  Tuning* t = p_com->tuning;
  const int id = p_com->Tuning_ch_in->getSelectedId();
  if (!t || id < 1 || id > 16 || id - 1 == t->ch_in) return;  // no item selected, or the same channel
  t->ch_in = id - 1;
  t->col = L_colors_ch[std::size_t(id - 1)];
  if (p_com->manager) p_com->manager->changed = 1;
  if (p_com->Tuning_col) p_com->Tuning_col->setColour(juce::TextButton::buttonColourId, juce::Colour(juce::uint32(t->col)));
}

// One slider sets the octave range of both displays.
void Page_QV_0::Octaves_changed() {
  const juce::Slider* s = p_com->Tunplot_o_min;
  Tunplot* pv = p_com->tunplot;
  Netplot* lv = p_com->netplot;
  auto store = [pv, lv](int& field, double value) {
    if (value == field) return;
    field = int(value);
    pv->changed = 1;
    if (lv) {
      lv->o_min = pv->o_min;
      lv->o_max = pv->o_max;
      lv->changed = 1;
    }
  };
  if (pv) {
    store(pv->o_min, s->getMinValue());
    store(pv->o_max, s->getMaxValue());
  }
  p_com->Met_a_jour_Netplot_o_min();
  p_com->Process_message_Tunplot_o_min();
}

// The title is read again after each step: a refusal has already moved the bar back to its first tab.
void Page_QV_0::Tab_changed() {
  Tuning* t = p_com->tuning;
  if (!t) return;
  if (Current_tab() == root_tab_titles[3] && !t->Access_granted()) {
    Show_alert("",
               "You are not allowed to enter in the tab 'For developpers' because it contains unstable features. If "
               "you need, enter the correct password.",
               {}, nullptr);
    tabs->setCurrentTabIndex(0);
  }
  if (Current_tab() == root_tab_titles[1]) t->af_Tab_Midi();
  if (Current_tab() == root_tab_titles[2]) t->af_Tab_Audio();
}
