/*
 * Keeps floating windows and their saved geometry in step. A desktop window is placed from its
 * slot, after Reachable has corrected the rectangle, and from then on resized and moved write the
 * user's changes back to the same slot. Canvases off the desktop go through neither path. Closing
 * is left to the hub's toggle.
 */
#include "gui/windows/floating_window.h"

#include "gui/com.h"
#include "processor/PluginEditor.h"
#include "processor/PluginProcessor.h"

// Indexed by slot number, so the rows must keep the order of Window_slot.
const std::array<Window_texts, N_window_slots> window_texts = {{
    {"Tuning_s_MM", "MM messages", "Show MM messages", "Close MM messages"},
    {"Tuning_s_EC", "users", "Show users", "Close users"},
    {"Pitch_Display_Signal", "Display signal", "Show Display signal", "Close Display signal"},
    {"Pitch_Display_Correlation", "Display correlations", "Show Display correlations", "Close Display correlations"},
    {"Pitch_Display_FT", "Display Fourier series", "Show Display Fourier series", "Close Display Fourier series"},
    {"Pitch_Display_slider_pos", "slider position", "Show slider position", "Close slider position"},
    {"Tunplot_Dessin", "Tunplot", "External Tunplot", "Delete Tunplot"},
    {"Netplot_Dessin", "Netplot", "External Netplot", "Delete Netplot"},
    {"Markov_Draw_plugins", "plugins", "Show plugins", "Close plugins"},
}};

Parameters::Window_geometry* Geometry_slot(Com* p_com, int slot) {
  if (!p_com || !p_com->editor || slot < 0 || slot >= N_window_slots) return nullptr;
  Parameters* parameters = p_com->editor->processor.parameters;
  return parameters ? &parameters->windows[slot] : nullptr;
}

// On a single 1920 by 1040 display at the origin, a 600 by 400 window at (1900, 100) shows only 20
// pixels of its band, less than the 40 wanted, and moves to (1320, 100). One at (1800, 100) shows
// 120 and stays.
juce::Rectangle<int> Reachable(juce::Rectangle<int> r, const juce::Displays& displays) {
  // The band a title bar takes above the client area, and enough of it to grab.
  constexpr int title_band = 30, grab = 40;
  const juce::Rectangle<int> band(r.getX(), r.getY() - title_band, r.getWidth(), title_band + 1);
  for (const juce::Displays::Display& d : displays.displays) {
    const juce::Rectangle<int> seen = d.userArea.getIntersection(band);
    // A window narrower than the grab width has to show its whole width; the empty test rejects a
    // zero width, which would otherwise pass.
    if (seen.getWidth() >= juce::jmin(grab, r.getWidth()) && !seen.isEmpty()) return r;
  }
  const juce::Displays::Display* main = displays.getPrimaryDisplay();
  if (!main) return r;
  // Leaves room above the client area for the title bar.
  const juce::Rectangle<int> area = main->userArea.withTrimmedTop(title_band);
  return area.isEmpty() ? r : r.constrainedWithin(area);
}

Floating_window::Floating_window(Com* p_com_, int slot_, const juce::String& title, bool on_desktop,
                                 juce::Colour background, int buttons)
    : juce::DocumentWindow(title, background, buttons, on_desktop),
      p_com(p_com_),
      slot(slot_) {
  // The slot indexes the table unchecked, so it must be in range even though Geometry_slot
  // tolerates a bad one.
  setComponentID(window_texts[std::size_t(slot)].member);
  setResizable(true, true);
  setUsingNativeTitleBar(true);
  if (!on_desktop) return;
  // Placed before it is shown, so it does not first appear elsewhere.
  Place_at_saved();
  setVisible(true);
}

void Floating_window::Place_at_saved() {
  const Parameters::Window_geometry* g = Geometry_slot(p_com, slot);
  if (!g) return;
  // All four values are copied before the bounds change, since that change runs resized and moved,
  // which write into this slot.
  const juce::Rectangle<int> saved(g->cx.load(), g->cy.load(), g->wx.load(), g->wy.load());
  const juce::Rectangle<int> r = Reachable(saved, juce::Desktop::getInstance().getDisplays());
  // The constrainer applies its size limits; the four false flags say that no edge is being
  // dragged.
  if (auto* c = getConstrainer())
    c->setBoundsForComponent(this, r, false, false, false, false);
  else
    setBounds(r);
}

void Floating_window::Show_at_saved() {
  Place_at_saved();
  setResizable(true, true);
  setVisible(true);
  setAlwaysOnTop(true);
}

// The saved state restores the clip on return, so the caller can go on to paint the client area.
void Floating_window::Paint_background(juce::Graphics& g) {
  juce::Graphics::ScopedSaveState state(g);
  juce::DocumentWindow::paint(g);
}

void Floating_window::resized() {
  juce::DocumentWindow::resized();
  Parameters::Window_geometry* g = isOnDesktop() ? Geometry_slot(p_com, slot) : nullptr;
  if (!g) return;
  // At 150 by 400 the stored width stays as it was and the height becomes 400.
  if (getWidth() > 199) g->wx = getWidth();
  if (getHeight() > 199) g->wy = getHeight();
}

void Floating_window::moved() {
  juce::DocumentWindow::moved();
  if (Parameters::Window_geometry* g = isOnDesktop() ? Geometry_slot(p_com, slot) : nullptr) {
    g->cx = getX();
    g->cy = getY();
  }
}

void Floating_window::closeButtonPressed() {
  if (p_com) p_com->Toggle_window(slot);  // deletes this window: nothing may follow
}

// The base constructor has already made the window resizable, so a canvas off the desktop has that
// undone here.
Plot_canvas::Plot_canvas(Com* p_com_, int slot_, const juce::String& title, juce::Colour background, int buttons,
                         bool on_desktop)
    : Floating_window(p_com_, slot_, title, on_desktop, background, buttons) {
  if (on_desktop) return;
  // Inside the root page the view is a plain part of the editor: no title bar to drag or double-click,
  // no corner to resize it by.
  setResizable(false, false);
  setTitleBarHeight(0);
}
