// The hub's toggles of its nine floating windows, the texts of their show buttons and the one close path
// that the toggles, the pages and the hub's destructor share.
#include <utility>

#include "gui/com.h"
#include "gui/page_base.h"
#include "gui/windows/code_windows.h"
#include "gui/windows/pitch_windows.h"
#include "gui/windows/plot_canvases.h"
#include "gui/windows/plugins_window.h"

namespace {
// A null button is skipped, so a window can open or close while its button does not exist, and an
// unchanged text is not set again.
void Set_text(juce::Button* button, const char* text) {
  if (button && button->getButtonText() != text) button->setButtonText(text);
}

// The two texts a note view's button shows besides its Show (External) and Close (Delete) texts.
const char* Internal_text(int slot) { return slot == Slot_Tunplot_Dessin ? "Internal Tunplot" : "Internal Netplot"; }
bool Is_plot(int slot) { return slot == Slot_Tunplot_Dessin || slot == Slot_Netplot_Dessin; }

// Two-state toggle: the hub's slot pointer is the only record of whether the window is open, so
// non-null means close it and null means create it.
template <class W>
void Show_Hide(Com& c, int slot) {
  if (*c.Window_member(slot)) {
    c.Close_window(slot);
    return;
  }
  auto* w = new W(&c);
  *c.Window_member(slot) = w;
  // The slot is already filled here, so anything that showing the window sets off finds it through
  // the hub.
  w->Show_at_saved();
  Set_text(c.Show_button(slot), window_texts[std::size_t(slot)].close);
}

// The internal canvas's place in the root page.
juce::Rectangle<int> Internal_bounds(int slot) {
  // The two 500 by 400 areas sit side by side: the left one ends at x = 512 and the right one
  // starts 12 pixels further on, at 524.
  return slot == Slot_Tunplot_Dessin ? juce::Rectangle<int>(12, 60, 500, 400) : juce::Rectangle<int>(524, 60, 500, 400);
}

// Three-state toggle: no canvas, then one inside the root page (display_state 0), then one in its
// own window (display_state 1), then none again. The button's text names the next step: the
// internal text, the show text, the close text.
template <class W>
void Cycle(Com& c, int slot) {
  juce::Component** member = c.Window_member(slot);
  // The downcast is unchecked, so the slot must be one that holds a Plot_canvas.
  auto* canvas = static_cast<Plot_canvas*>(*member);
  const char* const title = window_texts[std::size_t(slot)].title;
  if (!canvas) {
    // Never on the desktop: the root page may be built on a host's own thread, where no window may be made.
    auto* w = new W(&c, title, juce::Colours::lightgrey, 0, false);
    *member = w;
    // The page only becomes the parent; the hub's pointer is still what deletes the canvas. With
    // no root page the canvas is made but has no parent.
    if (c.page[0]) c.page[0]->addAndMakeVisible(w);
    w->setBounds(Internal_bounds(slot));
    w->display_state = 0;
    Set_text(c.Show_button(slot), window_texts[std::size_t(slot)].show);
  } else if (canvas->display_state == 0) {
    // The internal canvas is replaced, not moved, since the desktop choice is a constructor
    // argument. The exchange empties the slot before the destructor runs, so code reached from
    // there cannot find a half-destroyed canvas.
    delete std::exchange(*member, nullptr);
    auto* w = new W(&c, title, juce::Colours::lightgrey, juce::DocumentWindow::allButtons, true);
    *member = w;
    w->Show_at_saved();
    w->display_state = 1;
    Set_text(c.Show_button(slot), window_texts[std::size_t(slot)].close);
  } else if (canvas->display_state == 1) {
    // This also puts the internal text back on the button, as the next click starts the cycle
    // again.
    c.Close_window(slot);
  }
}
}  // namespace

void Com::Show_Hide_Window_Tuning_s_MM() { Show_Hide<TCanvas_Tuning_s_MM>(*this, Slot_Tuning_s_MM); }
void Com::Show_Hide_Window_Tuning_s_EC() { Show_Hide<TCanvas_Tuning_s_EC>(*this, Slot_Tuning_s_EC); }
void Com::Show_Hide_Window_Pitch_Display_Signal() {
  Show_Hide<TCanvas_Pitch_Display_Signal>(*this, Slot_Pitch_Display_Signal);
}
void Com::Show_Hide_Window_Pitch_Display_Correlation() {
  Show_Hide<TCanvas_Pitch_Display_Correlation>(*this, Slot_Pitch_Display_Correlation);
}
void Com::Show_Hide_Window_Pitch_Display_FT() { Show_Hide<TCanvas_Pitch_Display_FT>(*this, Slot_Pitch_Display_FT); }
void Com::Show_Hide_Window_Pitch_Display_slider_pos() {
  Show_Hide<TCanvas_Pitch_Display_slider_pos>(*this, Slot_Pitch_Display_slider_pos);
}
void Com::Show_Hide_Window_Markov_Draw_plugins() {
  Show_Hide<TCanvas_Markov_Draw_plugins>(*this, Slot_Markov_Draw_plugins);
}
void Com::Show_Hide_Window_Tunplot_Dessin() { Cycle<TCanvas_Tunplot_Dessin>(*this, Slot_Tunplot_Dessin); }
void Com::Show_Hide_Window_Netplot_Dessin() { Cycle<TCanvas_Netplot_Dessin>(*this, Slot_Netplot_Dessin); }

void Com::Toggle_window(int slot) {
  // The table is indexed by slot, so its order must follow the slot numbers.
  static constexpr void (Com::*toggles[N_window_slots])() = {
      &Com::Show_Hide_Window_Tuning_s_MM,
      &Com::Show_Hide_Window_Tuning_s_EC,
      &Com::Show_Hide_Window_Pitch_Display_Signal,
      &Com::Show_Hide_Window_Pitch_Display_Correlation,
      &Com::Show_Hide_Window_Pitch_Display_FT,
      &Com::Show_Hide_Window_Pitch_Display_slider_pos,
      &Com::Show_Hide_Window_Tunplot_Dessin,
      &Com::Show_Hide_Window_Netplot_Dessin,
      &Com::Show_Hide_Window_Markov_Draw_plugins,
  };
  if (slot >= 0 && slot < N_window_slots) (this->*toggles[slot])();
}

// An unknown or already empty slot is left alone, so repeated closes do no harm.
void Com::Close_window(int slot) {
  juce::Component** member = Window_member(slot);
  if (!member || !*member) return;
  delete std::exchange(*member, nullptr);
  Set_text(Show_button(slot), Is_plot(slot) ? Internal_text(slot) : window_texts[std::size_t(slot)].show);
}

// The null checks matter because the plot toggles cycle: called on an existing internal canvas,
// they would move it on to a window of its own.
void Com::Start_windows() {
  if (!Tunplot_Dessin) Show_Hide_Window_Tunplot_Dessin();
  if (!Netplot_Dessin) Show_Hide_Window_Netplot_Dessin();
  // Each handler keeps a raw hub pointer, so the hub must outlive any click. A button that is null
  // now gets no handler from this pass.
  for (int slot = 0; slot < N_window_slots; ++slot)
    if (juce::Button* b = Show_button(slot)) b->onClick = [this, slot] { Toggle_window(slot); };
}

void Com::Close_windows() {
  for (int slot = 0; slot < N_window_slots; ++slot) Close_window(slot);
}

// Returns the pointer's address so that callers can replace it as well as read it. Show_Hide and
// Cycle dereference the result unchecked and need a valid slot; Close_window accepts null.
juce::Component** Com::Window_member(int slot) {
  switch (slot) {
    case Slot_Tuning_s_MM: return &Tuning_s_MM;
    case Slot_Tuning_s_EC: return &Tuning_s_EC;
    case Slot_Pitch_Display_Signal: return &Pitch_Display_Signal;
    case Slot_Pitch_Display_Correlation: return &Pitch_Display_Correlation;
    case Slot_Pitch_Display_FT: return &Pitch_Display_FT;
    case Slot_Pitch_Display_slider_pos: return &Pitch_Display_slider_pos;
    case Slot_Tunplot_Dessin: return &Tunplot_Dessin;
    case Slot_Netplot_Dessin: return &Netplot_Dessin;
    case Slot_Markov_Draw_plugins: return &Markov_Draw_plugins;
    default: return nullptr;
  }
}

// Null means an unknown slot or a button that is not there, and callers must allow for both.
juce::Button* Com::Show_button(int slot) const {
  switch (slot) {
    case Slot_Tuning_s_MM: return Show_Tuning_s_MM_button;
    case Slot_Tuning_s_EC: return Show_Tuning_s_EC_button;
    case Slot_Pitch_Display_Signal: return Show_Pitch_Display_Signal_button;
    case Slot_Pitch_Display_Correlation: return Show_Pitch_Display_Correlation_button;
    case Slot_Pitch_Display_FT: return Show_Pitch_Display_FT_button;
    case Slot_Pitch_Display_slider_pos: return Show_Pitch_Display_slider_pos_button;
    case Slot_Tunplot_Dessin: return Show_Tunplot_button;
    case Slot_Netplot_Dessin: return Show_Netplot_button;
    case Slot_Markov_Draw_plugins: return Show_Markov_Draw_plugins_button;
    default: return nullptr;
  }
}
