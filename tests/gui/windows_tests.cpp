// The floating windows through the panel harness: their toggles and show-button texts, the geometry they
// keep, the note views' three states, what the analysis windows and the routing grid paint (a PNG of each
// under build/tests/gui/<edition>/), and their lifetimes against a playing instance.
#include <atomic>
#include <cmath>
#include <thread>

#include "composer/markov.h"
#include "display/pitch_analysis.h"
#include "display/routing_grid.h"
#include "gui/windows/code_windows.h"
#include "gui/windows/pitch_windows.h"
#include "gui/windows/plot_canvases.h"
#include "gui/windows/plugins_window.h"
#include "page_pictures.h"
#include "panel_harness.h"
#include "pitch/pitch_signals.h"
#include "processor/pitch.h"
#include "state/parameters.h"
#include "support/pitch_clock.h"
#include "tuning/tuning.h"

namespace {

// The pages that hold the show buttons come with their own issues: plain buttons stand in for them, and
// outlive the hub, whose close path sets their texts.
struct Windows : Panel_test {
  // Indexed by window slot; an entry is wired only where the hub's own member for that slot is
  // null.
  std::array<juce::TextButton, N_window_slots> buttons;

  void SetUp() override {
    Panel_test::SetUp();
    Give_buttons();
  }
  void Give_buttons() {
    Com& c = hub();
    juce::Button** members[N_window_slots] = {
        &c.Show_Tuning_s_MM_button,           &c.Show_Tuning_s_EC_button,  &c.Show_Pitch_Display_Signal_button,
        &c.Show_Pitch_Display_Correlation_button, &c.Show_Pitch_Display_FT_button,
        &c.Show_Pitch_Display_slider_pos_button, &c.Show_Tunplot_button, &c.Show_Netplot_button,
        &c.Show_Markov_Draw_plugins_button};
    for (int i = 0; i < N_window_slots; ++i)
      if (!*members[i]) {
        *members[i] = &buttons[std::size_t(i)];
        buttons[std::size_t(i)].setButtonText(window_texts[std::size_t(i)].show);  // as a page makes it
      }
    c.Start_windows();  // wires them as the pages' own
  }
  // triggerClick() only posts the click, so the messages are delivered here and callers can check
  // the window and the text straight after.
  void Press(int slot) {
    hub().Show_button(slot)->triggerClick();
    Deliver();
  }
  juce::String Text(int slot) { return hub().Show_button(slot)->getButtonText(); }
  // Reads the hub's pointer afresh at each call, so it gives null once a window has closed. A
  // pointer kept by the caller would dangle.
  juce::Component* Window(int slot) { return *hub().Window_member(slot); }
  // A reference into the stored parameters: writing to it before a window opens decides where the
  // window appears, and reading it afterwards shows what the window stored.
  Parameters::Window_geometry& Slot(int slot) { return p->parameters->windows[slot]; }

  // A window painted as the framework paints it, written as a PNG beside the editors'.
  juce::Image Snapshot(juce::Component* w, const juce::String& name) {
    // The snapshot paints synchronously, so whatever the paint leaves behind (the canvas range,
    // the ring entry, the spectrum) can be checked as soon as this returns.
    const juce::Image image = w->createComponentSnapshot(w->getLocalBounds());
    Save(image, name);
    return image;
  }
  static void Save(const juce::Image& image, const juce::String& name) { Save_picture(image, name); }
};

// The generated tones are float, while the pitch signal the windows read is double.
std::vector<double> Doubles(const std::vector<float>& x) { return std::vector<double>(x.begin(), x.end()); }

// The slots that only toggle between open and closed. The two note views are left out because
// their buttons step through three states.
const int simple_slots[] = {Slot_Tuning_s_MM,         Slot_Tuning_s_EC,
                            Slot_Pitch_Display_Signal, Slot_Pitch_Display_Correlation,
                            Slot_Pitch_Display_FT,     Slot_Pitch_Display_slider_pos,
                            Slot_Markov_Draw_plugins};

// Compares the three colour channels one by one and ignores alpha. With the default tolerance a
// red of 0xf7 still matches 0xff (8 apart), and 0xf6 does not.
bool Near(juce::Colour a, uint32_t argb, int tolerance = 8) {
  const juce::Colour b(static_cast<juce::uint32>(argb));
  return std::abs(a.getRed() - b.getRed()) <= tolerance && std::abs(a.getGreen() - b.getGreen()) <= tolerance &&
         std::abs(a.getBlue() - b.getBlue()) <= tolerance;
}

// Counts the pixels close to a colour. The tolerance of 20 is wider than the default of Near(), so
// slightly blended pixels at the edge of a curve count too.
int Count(const juce::Image& image, uint32_t argb) {
  int n = 0;
  for (int y = 0; y < image.getHeight(); ++y)
    for (int x = 0; x < image.getWidth(); ++x) n += Near(image.getPixelAt(x, y), argb, 20);
  return n;
}

// ---- Toggles, texts and the close path

TEST_F(Windows, EachWindowOpensAtItsSlotAndItsButtonReadsCloseThenShow) {
  for (const int slot : simple_slots) {
    const Window_texts& t = window_texts[std::size_t(slot)];
    // Each slot gets a left edge of its own (slot 2 opens at x = 60), so a window that read
    // another slot's geometry would fail the bounds check below.
    Slot(slot).cx = 40 + 10 * slot, Slot(slot).cy = 50, Slot(slot).wx = 320, Slot(slot).wy = 240;
    Press(slot);
    auto* w = dynamic_cast<juce::DocumentWindow*>(Window(slot));
    ASSERT_NE(w, nullptr) << t.title;
    EXPECT_EQ(w->getName(), t.title);
    EXPECT_EQ(w->getBounds(), juce::Rectangle<int>(40 + 10 * slot, 50, 320, 240)) << t.title;
    EXPECT_TRUE(w->isOnDesktop() && w->isVisible() && w->isAlwaysOnTop()) << t.title;
    EXPECT_EQ(Text(slot), t.close);
    Press(slot);
    EXPECT_EQ(Window(slot), nullptr) << t.title;
    EXPECT_EQ(Text(slot), t.show);
  }
}

TEST_F(Windows, TheWindowsOwnCloseButtonClosesIt) {
  for (const int slot : simple_slots) {
    hub().Toggle_window(slot);
    // The cast pointer is not kept: the hub's member is null after this call, and the checks below
    // read it again through the slot.
    static_cast<juce::DocumentWindow*>(Window(slot))->closeButtonPressed();
    EXPECT_EQ(Window(slot), nullptr) << slot;
    EXPECT_EQ(Text(slot), window_texts[std::size_t(slot)].show);
  }
  // A window whose hub is gone does nothing on its close button.
  TCanvas_Pitch_Display_FT orphan(nullptr);
  orphan.closeButtonPressed();
}

TEST_F(Windows, LogWindowsShowTheirDocumentSeededWithCodeEditor) {
  // Text from before the window opens, which opening has to replace.
  hub().doc_Tuning_s_EC.replaceAllContent("alice\nbob\n");
  hub().Show_Hide_Window_Tuning_s_EC();
  EXPECT_EQ(hub().doc_Tuning_s_EC.getAllContent(), "\nCode Editor\n");
  // The link is off: no presence pass replaces it.
  Tick(45);
  EXPECT_EQ(hub().doc_Tuning_s_EC.getAllContent(), "\nCode Editor\n");
  hub().Show_Hide_Window_Tuning_s_MM();
  auto* mm = static_cast<Code_window*>(hub().Tuning_s_MM);
  // The addresses are compared: the editor has to show the hub's own document and not a copy, or
  // text the hub writes later would not appear in the window.
  EXPECT_EQ(&mm->editor->getDocument(), &hub().doc_Tuning_s_MM);
  // The monitor's text arrives through the heartbeat.
  {
    std::lock_guard<std::mutex> lock(p->tuning->mtx_s_MM);
    p->tuning->s_MM = "MM1. Input. Begin of processBlock\n";
  }
  // Set after the text is in place and the lock released, so the heartbeat that sees the flag
  // finds the whole message.
  p->tuning->refresh_MM = 1;
  Tick();
  EXPECT_EQ(hub().doc_Tuning_s_MM.getAllContent(), "MM1. Input. Begin of processBlock\n");
  Snapshot(mm, "window_mm_messages");
}

// ---- Geometry

TEST_F(Windows, ResizeKeepsTheLastWidthAbove199AndMovesAreStoredAsTheyCome) {
  hub().Show_Hide_Window_Tuning_s_MM();
  auto* w = static_cast<Code_window*>(hub().Tuning_s_MM);
  // The width before any resize, which is the one expected to survive.
  const int wx = Slot(Slot_Tuning_s_MM).wx;
  // The width of 150 is under the limit and must not reach the slot, while the height of 300 is
  // stored all the same.
  w->setSize(150, 300);
  EXPECT_EQ(Slot(Slot_Tuning_s_MM).wx, wx);
  EXPECT_EQ(Slot(Slot_Tuning_s_MM).wy, 300);
  // The editor still fills the window at its real width; the limit applies to what is stored and
  // not to the layout.
  EXPECT_EQ(w->editor->getBounds(), juce::Rectangle<int>(0, 0, 150, 300));
  w->setTopLeftPosition(-10, 5);
  EXPECT_EQ(Slot(Slot_Tuning_s_MM).cx, -10);
  EXPECT_EQ(Slot(Slot_Tuning_s_MM).cy, 5);
  // Reopened where it was left.
  hub().Show_Hide_Window_Tuning_s_MM();
  hub().Show_Hide_Window_Tuning_s_MM();
  // The window comes back at the kept width and not at 150, with the new height and the negative
  // left edge.
  EXPECT_EQ(hub().Tuning_s_MM->getBounds(), juce::Rectangle<int>(-10, 5, wx, 300));
}

TEST_F(Windows, AWindowSavedOffEveryDisplayOpensWithItsTitleBarOnTheMainOne) {
  const juce::Rectangle<int> main = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
  // Far to the right and far above, so both coordinates have to be brought back.
  Slot(Slot_Pitch_Display_FT).cx = main.getRight() + 5000, Slot(Slot_Pitch_Display_FT).cy = -9000;
  hub().Show_Hide_Window_Pitch_Display_FT();
  const juce::Rectangle<int> r = hub().Pitch_Display_FT->getBounds();
  EXPECT_TRUE(main.contains(r.getTopLeft())) << r.toString() << " on " << main.toString();
  // Only the position is corrected; the width stays as it was.
  EXPECT_EQ(r.getWidth(), 600);
  // The slot follows, so the next save keeps the reachable place.
  EXPECT_EQ(Slot(Slot_Pitch_Display_FT).cx, r.getX());
  // A window partly off screen but with its title bar on a display stays where it was put.
  const juce::Rectangle<int> partly(main.getX() - 100, main.getY() + 40, 600, 600);
  // The left 100 pixels are off the display, but the rest of the title bar can still be grabbed,
  // so the rectangle has to come back unchanged.
  EXPECT_EQ(Reachable(partly, juce::Desktop::getInstance().getDisplays()), partly);
}

// ---- The note views' three states

juce::Rectangle<int> Saved(Parameters::Window_geometry& g) { return {g.cx, g.cy, g.wx, g.wy}; }

// Inside the root page a note view is a plain part of the editor, and only its own window's place is kept.
TEST_F(Windows, TheInternalViewsHaveNoWindowFrameAndStoreNoPlace) {
  // Differs from the places the views take inside the page, so a view that wrongly stored its
  // internal bounds would be noticed.
  const juce::Rectangle<int> saved(300, 200, 700, 500);
  for (const int slot : {Slot_Tunplot_Dessin, Slot_Netplot_Dessin}) {
    auto& g = Slot(slot);
    g.cx = saved.getX(), g.cy = saved.getY(), g.wx = saved.getWidth(), g.wy = saved.getHeight();
  }
  // The new hub lays its views out with these places already saved, which is when an internal view
  // could overwrite them.
  Reopen();
  for (const int slot : {Slot_Tunplot_Dessin, Slot_Netplot_Dessin}) {
    auto* canvas = static_cast<Plot_canvas*>(Window(slot));
    ASSERT_NE(canvas, nullptr);
    SCOPED_TRACE(canvas->getName());
    EXPECT_EQ(canvas->getParentComponent(), hub().page[0]);
    EXPECT_EQ(canvas->getNumChildComponents(), 0) << "no title-bar button, no resizer";
    EXPECT_FALSE(canvas->isResizable());
    EXPECT_EQ(canvas->getTitleBarHeight(), 0);
    EXPECT_EQ(Saved(Slot(slot)), saved);
  }
  Snapshot(hub().page[0], "root_views");
  Press(Slot_Tunplot_Dessin);
  auto* external = static_cast<Plot_canvas*>(hub().Tunplot_Dessin);
  // Leaving the page, the view takes the place that was saved while it was internal.
  EXPECT_EQ(external->getBounds(), saved);
  // Its own window has the native title bar's three buttons and a corner to resize it by.
  const int buttons = juce::ComponentPeer::windowHasCloseButton | juce::ComponentPeer::windowHasMaximiseButton |
                      juce::ComponentPeer::windowHasMinimiseButton;
  // The mask keeps just the three button bits, and comparing with the whole mask demands all of
  // them, where a plain non-zero test would pass with one.
  EXPECT_EQ(external->getDesktopWindowStyleFlags() & buttons, buttons);
  EXPECT_TRUE(external->isResizable());
  external->setBounds(310, 220, 640, 480);  // the user's own move and resize
  EXPECT_EQ(Saved(Slot(Slot_Tunplot_Dessin)), juce::Rectangle<int>(310, 220, 640, 480));
  // Reopening puts the view back inside the page. Its internal bounds must not replace the place
  // just stored for its own window.
  Reopen();
  EXPECT_EQ(Saved(Slot(Slot_Tunplot_Dessin)), juce::Rectangle<int>(310, 220, 640, 480));
  // This view never left the page, so its slot still holds the first rectangle.
  EXPECT_EQ(Saved(Slot(Slot_Netplot_Dessin)), saved);
}

TEST_F(Windows, NoteViewCycleFromTheInternalCanvas) {
  EXPECT_EQ(hub().Tunplot_Dessin->getParentComponent(), hub().page[0]);
  EXPECT_EQ(hub().Tunplot_Dessin->getBounds(), juce::Rectangle<int>(12, 60, 500, 400));
  EXPECT_EQ(hub().Netplot_Dessin->getBounds(), juce::Rectangle<int>(524, 60, 500, 400));
  // Read before the first press, to be compared once the view is outside again.
  const juce::Rectangle<int> saved = Saved(Slot(Slot_Tunplot_Dessin));
  EXPECT_EQ(Text(Slot_Tunplot_Dessin), "External Tunplot");

  // The button names the next step and not the present state. From inside, the first press moves
  // the view out (the text offers to delete it), the second deletes it (the text offers the
  // internal view) and the third brings it back into the page.
  const char* texts[] = {"Delete Tunplot", "Internal Tunplot", "External Tunplot"};
  for (const char* text : texts) {
    Press(Slot_Tunplot_Dessin);
    EXPECT_EQ(Text(Slot_Tunplot_Dessin), text);
  }
  ASSERT_NE(hub().Tunplot_Dessin, nullptr);
  // The internal canvas's close button takes it outside, not away.
  static_cast<Plot_canvas*>(hub().Tunplot_Dessin)->closeButtonPressed();
  // Fetched again from the hub, since the canvas that was closed need not be the object that now
  // stands outside.
  auto* external = static_cast<Plot_canvas*>(hub().Tunplot_Dessin);
  ASSERT_NE(external, nullptr);
  EXPECT_EQ(external->display_state, 1);
  EXPECT_TRUE(external->isOnDesktop());
  EXPECT_EQ(external->getBounds(), saved);
  EXPECT_EQ(Text(Slot_Tunplot_Dessin), "Delete Tunplot");
  Snapshot(external, "window_tunplot");
  Press(Slot_Netplot_Dessin);
  EXPECT_EQ(Text(Slot_Netplot_Dessin), "Delete Netplot");
  Snapshot(hub().Netplot_Dessin, "window_netplot");
  Press(Slot_Netplot_Dessin);
  // The second press ends in the deleted state, so the hub holds no view and the button offers the
  // internal one.
  EXPECT_EQ(hub().Netplot_Dessin, nullptr);
  EXPECT_EQ(Text(Slot_Netplot_Dessin), "Internal Netplot");
}

// ---- Paints

struct Analysis : Windows {
  Pitch_clock_standing standing;
  Pitch& pitch() { return *p->pitch; }
  template <class W>
  W& Open_window(int slot) {
    // The size is set before the window opens, because the slot is read at opening; a window that
    // is already open keeps its size. The pixel arithmetic in these tests relies on 600 by 600.
    // The cast below is unchecked, so the caller must name the class that belongs to the slot.
    Slot(slot).wx = 600, Slot(slot).wy = 600;
    if (!Window(slot)) hub().Toggle_window(slot);
    return *static_cast<W*>(Window(slot));
  }
};

TEST_F(Analysis, CorrelationMarksA440AtItsPeriodWithNoDeviation) {
  pitch().fs = 44100;
  pitch().L_signal = std::vector<double>(1024);
  for (int i = 0; i < 1024; ++i) pitch().L_signal[std::size_t(i)] = 0.5 * std::sin(2 * M_PI * 440.0 * i / 44100);
  // 44100 / 440 = 100.227 samples, the exact period of the tone to the third decimal, so the
  // deviation from the key comes out as nearly zero.
  pitch().period = 100.227;
  pitch().d_min = 3.0;  // clear of the curve, below the gauge
  pitch().dev_index = 0;
  auto& w = Open_window<TCanvas_Pitch_Display_Correlation>(Slot_Pitch_Display_Correlation);
  const juce::Image image = Snapshot(&w, "window_correlation_440");
  // Each paint writes the ring's current entry and moves on.
  const int last = (pitch().dev_index + 99) % 100;
  EXPECT_GE(last, 0);
  EXPECT_NEAR(pitch().dev_ring[last], 0.0, 0.001);
  int px, py;
  // The mark sits at the period in seconds and at the height d_min. Pixel_of() uses the canvas
  // range left by the paint, so the snapshot has to come first.
  ASSERT_TRUE(Pixel_of(w.canvas, 100.227 / 44100, 3.0, px, py));
  EXPECT_TRUE(Near(image.getPixelAt(px, py), 0xffffff00)) << image.getPixelAt(px, py).toDisplayString(true);
  EXPECT_GT(Count(image, 0xffff0000), 200) << "the curve";
  int key = 0;
  double deviation = 0;
  ASSERT_TRUE(Key_of_period(pitch().period, pitch().fs, key, deviation));
  // The labels here count octaves so that 440 Hz reads A5.
  EXPECT_EQ(Key_label(key), "A5");
}

TEST_F(Analysis, ZeroBlockDrawsNoCurveAndAnEmptyGauge) {
  pitch().fs = 44100;
  pitch().L_signal.assign(1024, 0.0);
  // A period of zero stands for no detected pitch.
  pitch().period = 0;
  auto& w = Open_window<TCanvas_Pitch_Display_Correlation>(Slot_Pitch_Display_Correlation);
  const juce::Image image = Snapshot(&w, "window_correlation_silence");
  EXPECT_EQ(Count(image, 0xffff0000), 0);
  // Silence still takes an entry in the ring, as -1, which sets it apart from a deviation of 0 for
  // a note exactly in tune.
  EXPECT_EQ(pitch().dev_ring[(pitch().dev_index + 99) % 100], -1.0);
  EXPECT_EQ(Gauge_velocity(0.0, 512, pitch().I0, pitch().a_vel), 0);
}

TEST_F(Analysis, SignalWindowInItsThreeModes) {
  pitch().fs = 44100;
  pitch().L_signal = std::vector<double>(512);
  // 441 Hz at 44100 Hz is exactly 100 samples a period, matching the value set below. The phase of
  // 1 keeps the block from starting on a zero crossing.
  for (int i = 0; i < 512; ++i) pitch().L_signal[std::size_t(i)] = 0.8 * std::sin(2 * M_PI * 441.0 * i / 44100 + 1);
  pitch().period = 100.0;
  auto& w = Open_window<TCanvas_Pitch_Display_Signal>(Slot_Pitch_Display_Signal);
  for (int mode : {0, 1, 2}) {
    // The window stays open and only the option changes, so each paint has to read the mode anew.
    pitch().opt_stabilise = mode;
    const juce::Image image = Snapshot(&w, "window_signal_" + juce::String(mode));
    EXPECT_GT(Count(image, 0xffff0000), 300) << mode;
    // Mode 2 shows one period over the width; modes 0 and 1 the whole block.
    EXPECT_NEAR(w.canvas.x_max, mode == 2 ? 100 / 44100.0 : 512 / 44100.0, 1e-12) << mode;
  }
  // The mode is still 2 from the loop, the one whose width is a period, so with no period there is
  // nothing to draw.
  pitch().period = 0;
  const juce::Image none = Snapshot(&w, "window_signal_2_no_period");
  EXPECT_EQ(Count(none, 0xffff0000), 0);
}

TEST_F(Analysis, FourierWindowDrawsBetweenOneAndAHundredEntries) {
  pitch().fs = 44100;
  pitch().L_signal = Doubles(pitch_signals::Tone(441.0, 44100, 512, 5));
  pitch().period = 100.0;
  auto& w = Open_window<TCanvas_Pitch_Display_FT>(Slot_Pitch_Display_FT);
  // Each pair is the number asked for and the number expected: 1 and 20 pass through, and 500 is
  // cut to 100.
  for (const auto& [asked, M] : {std::pair{1, 1}, std::pair{20, 20}, std::pair{500, 100}}) {
    pitch().n_harmonics = asked;
    const juce::Image image = Snapshot(&w, "window_fourier_" + juce::String(asked));
    EXPECT_EQ(int(pitch().A_FT.size()), M);
    EXPECT_EQ(w.canvas.x_max, M);
    // One entry gives no line to draw, so red is expected only from two entries up.
    EXPECT_EQ(Count(image, 0xffff0000) > 0, M > 1) << asked;
  }
  pitch().opt_TF_log = 1;
  pitch().L_signal.assign(512, 0.0);
  Snapshot(&w, "window_fourier_log_silence");  // ln 0 entries: nothing drawn for them, a [-1, 1] scale
  EXPECT_EQ(w.canvas.y_min, -1);
}

TEST_F(Analysis, SlideIntervalAcrossBToCIsTwoBoxesAndTheTrailRestartsAfter40Seconds) {
  Pitch& g = pitch();
  g.opt_slide_flute = 1;
  g.period = 100;
  // The rows run from -6 to 6 around 66 and repeat every octave: 70.5 - 66 = 4.5, while 73.2 is
  // past the wrap at 72 and lands on 73.2 - 78 = -4.8. The interval therefore covers 4.5 to 6 at
  // one edge and -6 to -4.8 at the other.
  g.pitch_low = 70.5, g.pitch_high = 73.2;
  g.pitch_flute = 66, g.pitch_detected = 66;
  EXPECT_DOUBLE_EQ(Pitch_row(g.pitch_low), 4.5);
  EXPECT_NEAR(Pitch_row(g.pitch_high), -4.8, 1e-12);
  juce::Image image(juce::Image::ARGB, 600, 600, true);
  TCanvas canvas;
  {
    juce::Graphics gr(image);
    gr.fillAll(juce::Colours::lightgrey);
    // The time is passed in as 10 seconds, so the wrap of the trail can be tested without waiting
    // for it.
    Paint_slider(g, canvas, gr, 600, 600, 10.0);
  }
  Save(image, "window_slider_two_boxes");
  int px, upper, lower, between;
  // One probe in each box (5.3 and -5.5) and one at 2.5 in the gap. A single box drawn from 4.8
  // below to 4.5 above would colour the gap.
  ASSERT_TRUE(Pixel_of(canvas, 10.0, 5.3, px, upper));
  ASSERT_TRUE(Pixel_of(canvas, 10.0, -5.5, px, lower));
  ASSERT_TRUE(Pixel_of(canvas, 10.0, 2.5, px, between));
  const juce::Colour background = juce::Colours::lightgrey;
  EXPECT_NE(image.getPixelAt(px + 3, upper), background);
  EXPECT_NE(image.getPixelAt(px + 3, lower), background);
  EXPECT_EQ(image.getPixelAt(px + 3, between), background);
  EXPECT_EQ(g.trail.size(), 4u);  // the interval's two ends, the target and the detected pitch
  {
    juce::Graphics gr(image);
    // Still within the same 40 seconds, so this paint adds its four points to the first four.
    Paint_slider(g, canvas, gr, 600, 600, 39.0);
    EXPECT_EQ(g.trail.size(), 8u);
    Paint_slider(g, canvas, gr, 600, 600, 41.0);  // wrapped: the plot starts again from the left
    EXPECT_EQ(g.trail.size(), 4u);
    // 41 seconds is 1 second into the second sweep.
    EXPECT_DOUBLE_EQ(g.trail[0].x, 1.0);
  }
  auto& w = Open_window<TCanvas_Pitch_Display_slider_pos>(Slot_Pitch_Display_slider_pos);
  Snapshot(&w, "window_slider_position");
}

TEST_F(Analysis, GridClicksToggleACellAndClicksOutsideOnlyClear) {
  Markov& m = *p->markov;
  auto& w = Open_window<TCanvas_Markov_Draw_plugins>(Slot_Markov_Draw_plugins);
  const juce::Image fresh = Snapshot(&w, "window_plugins");
  // The diagonal is on: five filled cells.
  for (int i = 0; i < 5; ++i) {
    int px, py;
    // The canvas spans -1 to 6 both ways over 600 pixels, and adding a half to the indices aims at
    // the middle of a cell.
    ASSERT_TRUE(Pixel_of(TCanvas{0, 0, 600, 600, -1, 6, -1, 6}, i + 0.5, i + 0.5, px, py));
    EXPECT_TRUE(Near(fresh.getPixelAt(px, py), 0xffffff00)) << i;
  }
  // A world point of the last paint's canvas as the pixel a user would click.
  auto click = [&](double x, double y) {
    // The inverse of the canvas mapping, with y growing upwards: (2.5, 0.3) becomes 3.5 / 7 * 600
    // = 300 across and 600 - 1.3 / 7 * 600, about 488.6, down.
    const float px = float((x + 1) / 7 * 600), py = float(600 - (y + 1) / 7 * 600);
    Mouse("Markov_Draw_plugins", px, py, Mouse_kind::down);  // its repaint may come while messages go
    // The mouse press only records the click; the next paint turns it into a cell and clears the
    // pending flag. Painting here makes sure that has happened before the grid is checked.
    w.createComponentSnapshot(w.getLocalBounds());
    EXPECT_EQ(m.click_pending, 0);
  };
  click(2.5, 0.3);
  // The first index is the column and the second the row.
  EXPECT_EQ(m.grid_plugins[2][0], 1);
  click(2.5, 0.3);
  EXPECT_EQ(m.grid_plugins[2][0], 0);
  auto cells = [&] {
    int on = 0;
    for (auto& column : m.grid_plugins)
      for (auto& cell : column) on += cell;
    return on;
  };
  // One point left of the first column and one just past the last. Both clicks must be used up,
  // and the count must stay at the five diagonal cells.
  for (const auto& [x, y] : {std::pair{-0.5, 2.0}, std::pair{5.2, 1.0}}) {
    click(x, y);
    EXPECT_EQ(cells(), 5) << x << ", " << y;
  }
}

// The drawn range widens to the seventh box; the grid's columns still stop at 5.
TEST_F(Analysis, SevenInstancesGiveSevenBoxesTheLastPastTheGrid) {
  std::vector<std::unique_ptr<Processor>> others;
  // With the fixture's own processor these make seven entries in L_processors, in the order the
  // boxes are drawn.
  for (int i = 0; i < 6; ++i) others.push_back(std::make_unique<Processor>());
  auto& w = Open_window<TCanvas_Markov_Draw_plugins>(Slot_Markov_Draw_plugins);
  const juce::Image image = Snapshot(&w, "window_plugins_seven_instances");
  EXPECT_EQ(w.colours.size(), 7u);
  // Seven boxes widen the range to -1 to 8 across, while the rows keep -1 to 6. Using the range of
  // the usual grid here would probe the wrong pixels.
  const TCanvas drawn{0, 0, 600, 600, -1, 8, -1, 6};
  for (int i = 0; i < 7; ++i) {
    int px, py;
    ASSERT_TRUE(Pixel_of(drawn, i + 0.5, -0.5, px, py));
    EXPECT_TRUE(Near(image.getPixelAt(px, py), uint32_t(L_processors[std::size_t(i)]->tuning1->col))) << i;
  }
  // No line right of column 5, between the rows.
  for (double x : {5.5, 6.5}) {
    int px, py;
    ASSERT_TRUE(Pixel_of(drawn, x, 2.0, px, py));
    EXPECT_TRUE(Near(image.getPixelAt(px, py), 0xff000000)) << x;
  }
  // Closed while all seven processors are still alive, so that no later paint finds the list
  // changed beneath the colours the window holds.
  hub().Close_window(Slot_Markov_Draw_plugins);
  others.clear();
}

// ---- End to end and lifetimes

TEST_F(Analysis, A440SineThroughTheBlocksShowsA5InTheOpenCorrelationWindow) {
  p->pitch->opt_detect_pitch = 1;
  // Marks the options as changed; the tick that follows lets the change be taken up before the
  // first block.
  p->pitch->new_settings = 1;
  Tick();
  auto& w = Open_window<TCanvas_Pitch_Display_Correlation>(Slot_Pitch_Display_Correlation);
  // One continuous tone cut into blocks, so the phase carries across the block borders as it would
  // from a live input.
  const std::vector<float> sine = pitch_signals::Tone(440.0, rate, block * 400, 1, 0.3);
  // processBlock() works in place, so the buffer needs the larger of the input and output channel
  // counts.
  juce::AudioBuffer<float> audio(std::max(p->getTotalNumInputChannels(), p->getTotalNumOutputChannels()), block);
  for (int b = 0; b < 400; ++b) {
    // The buffer still holds the output of the block before, which would otherwise be fed back in
    // on the channels the tone does not fill.
    audio.clear();
    audio.copyFrom(0, 0, sine.data() + b * block, block);
    juce::MidiBuffer midi;
    p->processBlock(audio, midi);
    // Ten ticks in all, the last after block 399, so the panel has run once more before the
    // results are read.
    if (b % 40 == 39) Tick();
  }
  // The later checks divide by or convert the period, which means nothing if no pitch was found.
  ASSERT_GT(pitch().period, 0);
  int key = 0;
  double deviation = 0;
  ASSERT_TRUE(Key_of_period(pitch().period, pitch().fs, key, deviation));
  EXPECT_EQ(Key_label(key), "A5");
  const juce::Image image = Snapshot(&w, "window_correlation_sine_A5");
  int px, py;
  ASSERT_TRUE(Pixel_of(w.canvas, pitch().period / pitch().fs, pitch().d_min, px, py));
  EXPECT_TRUE(Near(image.getPixelAt(px, py), 0xffffff00));
}

TEST_F(Analysis, WindowsComeAndGoWhileTheInstancePlaysOnItsOwnThread) {
  p->tuning->verbose_MM1 = 1;  // the monitor's text arrives with every block
  p->pitch->opt_detect_pitch = 1;
  p->pitch->new_settings = 1;
  Tick();
  std::atomic<bool> stop{false};
  // The buffers are the thread's own; what it shares with the windows is the processor, which is
  // the contact under test.
  std::thread audio_thread([&] {
    const std::vector<float> sine = pitch_signals::Tone(330.0, rate, block * 64, 1, 0.3);
    juce::AudioBuffer<float> audio(std::max(p->getTotalNumInputChannels(), p->getTotalNumOutputChannels()), block);
    for (int b = 0; !stop; ++b) {
      audio.clear();
      audio.copyFrom(0, 0, sine.data() + (b % 64) * block, block);
      juce::MidiBuffer midi;
      // Note-ons and note-offs pair up eight blocks apart: block 16 starts key 60 + 16 % 12 = 64,
      // and block 24 ends 60 + (24 - 8) % 12 = 64.
      if (b % 16 == 0) midi.addEvent(juce::MidiMessage::noteOn(1, 60 + b % 12, juce::uint8(90)), 0);
      if (b % 16 == 8) midi.addEvent(juce::MidiMessage::noteOff(1, 60 + (b - 8) % 12), 0);
      p->processBlock(audio, midi);
      // A short pause between blocks leaves the message thread time to run.
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  });
  for (const int slot : simple_slots) {
    hub().Toggle_window(slot);
    for (int i = 0; i < 3; ++i) {
      Tick();
      // Paints on this thread while the audio thread may be writing the same data.
      Window(slot)->createComponentSnapshot({0, 0, 200, 200});
    }
    static_cast<juce::DocumentWindow*>(Window(slot))->closeButtonPressed();
    EXPECT_EQ(Window(slot), nullptr);
  }
  for (int round = 0; round < 5; ++round) {
    Press(Slot_Netplot_Dessin);  // the lattice view outside
    for (const int slot : simple_slots) Press(slot);
    p->markov->Record_click(300, 500);  // left pending
    Tick(2);
    bool plain[N_window_slots];  // the stand-in buttons outlive the hub; the pages' own go with it
    for (int slot = 0; slot < N_window_slots; ++slot) {
      ASSERT_NE(Window(slot), nullptr) << slot;
      // Noted before the reopening, since afterwards the old hub can no longer tell whose button a
      // slot had.
      plain[slot] = hub().Show_button(slot) == &buttons[std::size_t(slot)];
      // The Tunplot view was not pressed and is still inside the page, so its button does not read
      // as for a closable window.
      if (slot != Slot_Tunplot_Dessin) EXPECT_EQ(Text(slot), window_texts[std::size_t(slot)].close) << slot;
    }
    // The panel goes away with its windows open and blocks still running.
    Reopen();
    for (int slot = 0; slot < N_window_slots; ++slot) {
      const juce::String text = plain[slot] ? buttons[std::size_t(slot)].getButtonText() : Text(slot);
      if (slot == Slot_Tunplot_Dessin || slot == Slot_Netplot_Dessin) {
        // The old hub's views went with it; the new hub's start inside its root page.
        EXPECT_TRUE(text.startsWith(plain[slot] ? "Internal" : "External")) << text;
        auto* view = static_cast<Plot_canvas*>(Window(slot));
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->display_state, 0);
        EXPECT_EQ(view->getParentComponent(), hub().page[0]);
      } else {
        EXPECT_EQ(Window(slot), nullptr) << slot;
        EXPECT_EQ(text, window_texts[std::size_t(slot)].show) << slot;
      }
    }
    Give_buttons();
  }
  // The flag comes before the join, or the thread would never leave its loop; the join comes
  // before the fixture can take the processor away.
  stop = true;
  audio_thread.join();
}

}  // namespace

namespace {
TEST_F(Windows, AnEditorClosedOnAHostThreadTakesItsOpenWindowsWithIt) {
  for (const int slot : simple_slots) Press(slot);
  Press(Slot_Tunplot_Dessin);  // outside
  std::atomic<bool> done{false};
  // The editor is destroyed off the message thread, with its windows open, while this thread goes
  // on serving messages.
  std::thread host([&] {
    editor.reset();
    done = true;
  });
  while (!done) {  // the message thread stays at its loop, as a host's plug-in thread does
    // The argument makes the call return when no message is waiting, so the flag is looked at
    // again. Joining without this loop would hang if the closing waited for the message thread.
    juce::dispatchNextMessageOnSystemQueue(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  host.join();
  Deliver();
  // The processor must no longer point at the hub that went with the editor.
  EXPECT_EQ(p->p_com, nullptr);
  EXPECT_TRUE(juce::Desktop::getInstance().getNumComponents() <= 1) << juce::Desktop::getInstance().getNumComponents();
  // Leaves the fixture with an open editor again.
  Open();
}
}  // namespace
