#pragma once
// What the nine floating windows of the panel share: a document window on the desktop with the native
// title bar and a corner resizer, opened at its slot's saved rectangle (kept reachable: its title bar on a
// display), writing its position and size back into the slot as the user moves and resizes it on the
// desktop, and closed through its hub toggle. Message thread only.
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

#include "state/parameters.h"

class Com;

// The slots of Parameters::windows, in their saved order.
enum Window_slot {
  Slot_Tuning_s_MM,
  Slot_Tuning_s_EC,
  Slot_Pitch_Display_Signal,
  Slot_Pitch_Display_Correlation,
  Slot_Pitch_Display_FT,
  Slot_Pitch_Display_slider_pos,
  Slot_Tunplot_Dessin,
  Slot_Netplot_Dessin,
  Slot_Markov_Draw_plugins,
  N_window_slots
};

// What names a window and its show button: the hub member (also the window's component ID and the
// prefix of its geometry keys), title, Show and Close texts.
struct Window_texts {
  const char* member;
  const char* title;
  const char* show;
  const char* close;
};
extern const std::array<Window_texts, N_window_slots> window_texts;

// The instance's geometry slot of a window, or null when the hub reaches no instance.
Parameters::Window_geometry* Geometry_slot(Com* p_com, int slot);

// A saved rectangle moved, when no display shows the top of the window (where its title bar is), into
// the main display's user area; a rectangle larger than that area shrinks to fit it.
juce::Rectangle<int> Reachable(juce::Rectangle<int> r, const juce::Displays& displays);

class Floating_window : public juce::DocumentWindow {
 public:
  // Light grey, all title-bar buttons, on the desktop, resizable with a corner resizer, native title bar,
  // at the slot's saved rectangle, visible. Off the desktop (a canvas for the root page) it is only made.
  Floating_window(Com* p_com, int slot, const juce::String& title, bool on_desktop = true,
                  juce::Colour background = juce::Colours::lightgrey, int buttons = juce::DocumentWindow::allButtons);
  ~Floating_window() override = default;

  // The saved rectangle again, resizable, visible and always on top: how a toggle shows a window it opened.
  void Show_at_saved();

  // On the desktop, widths and heights above 199 are stored (each on its own), the position always; a
  // window inside the editor stores nothing.
  void resized() override;
  void moved() override;
  // The window's toggle on the hub, which deletes the window (a plot canvas: its next state).
  void closeButtonPressed() override;

  Com* p_com;
  const int slot;

 protected:
  // Placed at the slot's rectangle, made reachable.
  void Place_at_saved();
  // The window's light grey; the framework's own paint leaves the context clipped to its title bar.
  void Paint_background(juce::Graphics& g);
};

// A note view's canvas (the pitch view, the lattice view): inside the root page (display_state 0), with
// no title bar, buttons or resizer, or a window of its own (1), the only state whose place and size go
// into its slot.
class Plot_canvas : public Floating_window {
 public:
  Plot_canvas(Com* p_com, int slot, const juce::String& title, juce::Colour background, int buttons, bool on_desktop);
  int display_state = 0;
};

