// The pitch view on a real DovoZO instance: notes played through processBlock and copied to the GUI side
// by a heartbeat tick, the view painted in its 500 x 400 canvas, the pointer worked through the canvas's
// callbacks, and the clicks' MIDI followed through the next block.
#include <algorithm>
#include <cmath>

#include "display/netplot.h"
#include "display/tunplot.h"
#include "gui/panel_harness.h"
#include "processor/manager.h"
#include "tuning/lirvane.h"
#include "tuning/tuning.h"

namespace {

using Bytes = std::vector<unsigned char>;

struct Tunplot_view : Panel_test {
  Tunplot& view() { return *p->tunplot; }
  Tuning& gui() { return *p->tuning; }

  void SetUp() override {
    Panel_test::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_EQ(p->getName(), "Lirvane_DovoZO");
    ASSERT_NE(hub().Tunplot_Dessin, nullptr);
    ASSERT_EQ(hub().Tunplot_Dessin->getBounds(), juce::Rectangle<int>(12, 60, 500, 400));
    // The controls' notifications of the opening run now, so that the view's settings a test writes
    // directly are not overwritten by what the controls showed before.
    Deliver();
  }
  // GUI-side settings to the audio side.
  void Push() {
    p->manager->changed = 1;
    Tick();
  }
  // Notes through a block, then the tick that copies the lattice to the GUI side.
  Midi_list Play(const Midi_list& midi) {
    Midi_list out = Block(midi);
    Tick();
    return out;
  }
  juce::Image Draw() { return Paint("Tunplot_Dessin"); }
  void At(float x, float y, Mouse_kind kind) { Mouse("Tunplot_Dessin", x, y, kind); }
  void Click(float x, float y) {
    At(x, y, Mouse_kind::down);
    Draw();
    At(x, y, Mouse_kind::up);
    Draw();
  }
  void Right_click(float x, float y) {
    auto* c = hub().Tunplot_Dessin;
    const juce::ModifierKeys right(juce::ModifierKeys::rightButtonModifier);
    c->mouseDown(Event(x, y, right));
    c->mouseUp(Event(x, y, juce::ModifierKeys()));
  }
  void Wheel(float x, float y, float delta) {
    auto* c = hub().Tunplot_Dessin;
    juce::MouseWheelDetails w{};
    w.deltaY = delta;
    c->mouseMove(Event(x, y, juce::ModifierKeys()));
    c->mouseWheelMove(Event(x, y, juce::ModifierKeys()), w);
  }
  juce::MouseEvent Event(float x, float y, juce::ModifierKeys mods) {
    auto* c = hub().Tunplot_Dessin;
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {x, y}, mods,
                            juce::MouseInputSource::defaultPressure, 0, 0, 0, 0, c, c, now, {x, y}, now, 1, false);
  }
  Midi_list Taken() {
    std::lock_guard<std::mutex> lock(view().mtx_midi);
    Midi_list out;
    out.swap(view().L_midi);
    return out;
  }
  // The pixel of a world point of the last paint.
  juce::Point<int> Pixel(double x, double y) {
    int px, py;
    EXPECT_TRUE(Pixel_of(view().canvas, x, y, px, py));
    return {px, py};
  }
  std::size_t Sounding() const { return p->lattice->L_notes.size(); }
};

bool Has(const Midi_list& out, const Bytes& m) { return std::find(out.begin(), out.end(), m) != out.end(); }

// ---- Model and painting

TEST_F(Tunplot_view, DefaultsGiveTheWorldRangeAndHeightsStayBetweenTheLimits) {
  const Tunplot fresh;
  EXPECT_EQ(fresh.o_min, 3);
  EXPECT_EQ(fresh.o_max, 4);
  view().o_min = fresh.o_min, view().o_max = fresh.o_max;  // the editor set them from the instrument
  Draw();
  const TCanvas& c = view().canvas;
  EXPECT_EQ(c.width, 500);
  EXPECT_EQ(c.height, 400);
  EXPECT_DOUBLE_EQ(c.x_min, -1);
  EXPECT_DOUBLE_EQ(c.x_max, 13);
  EXPECT_NEAR(c.y_min, 2.7, 1e-12);
  EXPECT_NEAR(c.y_max, 6.1, 1e-12);
  EXPECT_EQ(view().changed, 0);
  // No note sounds: n counts as 1.
  EXPECT_DOUBLE_EQ(view().Height(0), 0.9);
  EXPECT_DOUBLE_EQ(view().Height(5), 0.5);
  EXPECT_DOUBLE_EQ(view().Height(10), 0.05);
  EXPECT_DOUBLE_EQ(view().Height(30), 0.05);
  view().coef = 0;  // a saved contrast of 0: no height, and a paint that draws what it can
  EXPECT_TRUE(std::isnan(view().Height(0)));
  Draw();
  EXPECT_EQ(view().changed, 0);
}

TEST_F(Tunplot_view, KeyLayoutsLeaveOutTheirKeys) {
  struct Case { int layout; std::vector<int> classes; };
  const Case cases[] = {
      {0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
      {1, {0, 2, 4, 5, 7, 9}},
      {2, {0, 4, 7, 9}},
      {3, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
  };
  for (const Case& k : cases) {
    gui().N_keys = k.layout;
    for (auto& kp : view().L_key_pitch) kp = {-1, -1};
    Draw();
    std::vector<int> drawn;
    for (int key = 48; key < 60; ++key)
      if (view().L_key_pitch[std::size_t(key)].row == 4) drawn.push_back(key - 48);
    EXPECT_EQ(drawn, k.classes) << "layout " << k.layout;
  }
}

TEST_F(Tunplot_view, AKeyWhosePitchLeavesTheRowsIsNeitherDrawnNorStored) {
  view().o_min = 4, view().o_max = 5;
  gui().temperament = 1;
  gui().L_shift = {-1, 1};  // every key a fifth higher
  for (auto& kp : view().L_key_pitch) kp = {-1, -1};
  Draw();
  EXPECT_EQ(view().L_key_pitch[71].row, -1);  // B goes to 78, above row 5
  EXPECT_EQ(view().L_key_pitch[60].row, 5);
  EXPECT_NEAR(view().L_key_pitch[60].pitch, 67.02, 0.01);
}

TEST_F(Tunplot_view, NotesAtOnePositionShareTheBarInStackedHalves) {
  Play({{0x90, 60, 100}, {0x91, 60, 100}});
  ASSERT_EQ(Sounding(), 2u);
  ASSERT_EQ(p->lattice->L_notes[0].L_n, p->lattice->L_notes[1].L_n);
  view().opt_display_ch_in = 0;
  const juce::Image image = Draw();
  const double h = view().Height(p->lattice->L_notes[0].dis);
  const juce::Colour first{uint32_t(L_colors_ch[0])}, second{uint32_t(L_colors_ch[1])};
  auto colour_at = [&](double y) {
    const auto px = Pixel(0, y);
    return image.getPixelAt(px.x, px.y);
  };
  EXPECT_EQ(colour_at(5 + 0.25 * h), first);
  EXPECT_EQ(colour_at(5 + 0.75 * h), second);
  EXPECT_NE(colour_at(5 + h + 0.05), second);
}

TEST_F(Tunplot_view, StaffHeadsSitOnTheirStepsWithLedgerAndLinesAsTheOptionSays) {
  // Key C of row 5 at (0, 4.9) with its ledger line; the staff lines only for option 1.
  struct Case { int staff; bool lines; };
  for (const Case k : {Case{1, true}, Case{2, false}}) {
    view().opt_staff = k.staff;
    const juce::Image image = Draw();
    ASSERT_NEAR(view().L_key_pitch[60].pitch, 60.0, 1e-9);
    const auto head = Pixel(0, 4.9), ledger_end = Pixel(0.2, 4.9), line = Pixel(6.5, 4.2);
    int rx;
    ASSERT_TRUE(Pixels_x(view().canvas, 0.15, rx));
    ASSERT_GT(ledger_end.x - 1, head.x + rx);  // the ledger's last pixel lies beyond the head
    EXPECT_EQ(image.getPixelAt(head.x, head.y), juce::Colour(uint32_t(view().C_head_fill))) << k.staff;
    EXPECT_GT(image.getPixelAt(ledger_end.x - 1, ledger_end.y).getGreen(), 40) << k.staff;
    EXPECT_EQ(image.getPixelAt(line.x, line.y).getGreen() > 40, k.lines) << k.staff;
  }
}

// ---- Pointer and clicks, end to end

TEST_F(Tunplot_view, AClickPlaysTheKeyUnderThePointerAndASecondOneEndsIt) {
  view().o_min = 4, view().o_max = 5;
  Draw();
  At(179, 173, Mouse_kind::down);
  Draw();
  const Midi_list queued = Taken();
  EXPECT_EQ(queued, (Midi_list{{0x90, 64, 79}, {0xB0, 2, 79}}));
  {
    std::lock_guard<std::mutex> lock(view().mtx_midi);
    view().L_midi = queued;
  }
  const Midi_list out = Play({});
  EXPECT_TRUE(Has(out, {0xE0, 7632 % 128, 7632 / 128})) << "E as 5/4 of C";
  EXPECT_TRUE(Has(out, {0x90, 64, 79}));
  ASSERT_EQ(Sounding(), 1u);
  At(179, 173, Mouse_kind::up);
  Draw();
  EXPECT_TRUE(Taken().empty()) << "no note-off for a plain click";
  At(179, 173, Mouse_kind::down);
  Draw();
  Play({});
  EXPECT_EQ(Sounding(), 0u);
}

TEST_F(Tunplot_view, TheWheelSetsTheHoveredNotesVelocityOrTheIntensity) {
  gui().ch_in = 2;
  gui().ch_out_min = 5;
  Push();
  Play({{0x92, 64, 120}});
  ASSERT_EQ(Sounding(), 1u);
  ASSERT_EQ(p->lattice->L_notes[0].ch_out, 5);
  Draw();
  const double pitch = p->lattice->L_notes[0].pitch_n;
  const auto at = Pixel(pitch - 60, 5.5);
  Wheel(float(at.x), float(at.y), 1);
  Draw();
  EXPECT_EQ(Taken(), (Midi_list{{0xB2, 9, 5}, {0xB2, 2, 125}}));
  EXPECT_EQ(gui().vel_last, 120) << "the hovered note's velocity shows as the intensity";

  // Away from any note the wheel moves the intensity by 5 within 0..127.
  struct Case { int from; float delta; int to; };
  for (const Case k : {Case{5, -1, 0}, Case{123, 1, 127}, Case{60, 1, 65}}) {
    gui().vel_last = k.from;
    const auto empty = Pixel(pitch - 60 + 3.5, 4.5);
    Wheel(float(empty.x), float(empty.y), k.delta);
    Draw();
    EXPECT_EQ(gui().vel_last, k.to) << k.from;
  }
  EXPECT_TRUE(Taken().empty());
}

TEST_F(Tunplot_view, EachViewShowsTheKeyTheOtherPointsAt) {
  view().o_min = 4, view().o_max = 5;
  Draw();
  At(179, 173, Mouse_kind::move);
  Draw();
  EXPECT_EQ(p->netplot->key_hover, 64);
  At(179, 173, Mouse_kind::move);
  hub().Tunplot_Dessin->mouseExit(Event(600, 173, juce::ModifierKeys()));
  EXPECT_EQ(p->netplot->key_hover, -1);
  // The lattice view points at G: the hover line stands on G's bar, as high as the intensity.
  view().key_hover = 67;
  gui().vel_last = 127;
  const juce::Image image = Draw();
  const auto line = Pixel(view().L_key_pitch[67].pitch - 60, 5.95);
  EXPECT_EQ(image.getPixelAt(line.x, line.y), juce::Colour(uint32_t(view().C_hover)));
}

TEST(Tunplot_wheel, StepsStayWithinTheirRanges) {
  struct Case { int v, wheel, velocity, intensity; };
  const Case cases[] = {{120, 1, 125, 125}, {124, 1, 127, 127}, {6, -1, 1, 1}, {5, -1, 1, 0}, {0, 1, 5, 5}};
  for (const Case& k : cases) {
    EXPECT_EQ(Wheel_velocity(k.v, k.wheel), k.velocity) << k.v;
    EXPECT_EQ(Wheel_intensity(k.v, k.wheel), k.intensity) << k.v;
  }
}

// Pixels near a place of the picture in the colour of an edit label.
int Label_pixels(const juce::Image& image, juce::Colour colour) {
  int n = 0;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 200; ++x) {
      const juce::Colour c = image.getPixelAt(x, y);
      if (std::abs(c.getRed() - colour.getRed()) < 12 && std::abs(c.getGreen() - colour.getGreen()) < 12 &&
          std::abs(c.getBlue() - colour.getBlue()) < 12)
        ++n;
    }
  return n;
}

TEST_F(Tunplot_view, ARightClickSwitchesTheFreezeModeOrForestEditingForTheDeveloper) {
  gui().temperament = 1;
  gui().Edit_Temperament = 1;
  gui().freeze_mode = 0;
  p->manager->tick = 2;  // the label shows on even ticks
  const juce::Colour follow(uint32_t(view().C_E_follow)), freeze(uint32_t(view().C_E_freeze));
  juce::Image image = Draw();
  EXPECT_GT(Label_pixels(image, freeze), 10);
  EXPECT_EQ(Label_pixels(image, follow), 0);
  Right_click(100, 100);
  EXPECT_EQ(gui().freeze_mode, 1);
  EXPECT_EQ(view().release_pending, 0) << "a right click stores no release";
  image = Draw();
  EXPECT_EQ(Label_pixels(image, freeze), 0);
  EXPECT_GT(Label_pixels(image, follow), 10);
  p->manager->tick = 3;
  EXPECT_EQ(Label_pixels(Draw(), follow), 0);

  // Outside temperament editing only the developer's code switches forest editing.
  gui().Edit_Temperament = 0;
  gui().access_code = "abc";
  for (const char* code : {"", "zzz"}) {
    p->manager->password = code;
    Right_click(100, 100);
    EXPECT_EQ(view().edit_forest, 0) << code;
  }
  p->manager->password = gui().access_code;
  Right_click(100, 100);
  EXPECT_EQ(view().edit_forest, 1);
  EXPECT_EQ(view().width_forest, 2);
  EXPECT_EQ(view().release_pending, 0);
}

TEST_F(Tunplot_view, EditForestRaisesTheForestAndTurnsOffTheStaff) {
  struct Case { int width_before, width_after; };
  for (const Case k : {Case{0, 2}, Case{1, 2}, Case{3, 3}}) {
    view().width_forest = k.width_before;
    view().opt_staff = 1;
    p->netplot->opt_forest = 0;
    view().edit_forest = 1;
    view().af_edit_forest();
    EXPECT_EQ(view().width_forest, k.width_after);
    EXPECT_EQ(view().opt_staff, 0);
    EXPECT_EQ(p->netplot->opt_forest, 1);
    view().edit_forest = 0;
    view().af_edit_forest();
    EXPECT_EQ(view().width_forest, 1);
    EXPECT_EQ(p->netplot->opt_forest, 0);
  }
}

// ---- Mends

// Temperament editing with the edited position following the pointer.
void Edit_mode(Tuning& t) {
  t.temperament = 1;
  t.Edit_Temperament = 1;
  t.freeze_mode = 1;
}

TEST_F(Tunplot_view, AnEditClickEndsAtItsReleaseInEveryPositionCodeMode) {
  bool off_replace_key = false, already = false;
  for (int mode : {0, 1, 2}) {
    gui().opt_STM_mode = mode;
    Edit_mode(gui());
    view().width_forest = 2;
    Push();
    for (float x : {60.0f, 110.0f, 150.0f, 200.0f, 260.0f, 330.0f, 420.0f}) {
      At(x, 150, Mouse_kind::move);
      Draw();
      const int key = int(std::floor(gui().pitch_E_n + 0.5));
      if (gui().replace_key == -1) already = true;
      if (key != gui().replace_key) off_replace_key = true;
      At(x, 150, Mouse_kind::down);
      Draw();
      Play({});
      EXPECT_EQ(Sounding(), 1u) << "mode " << mode << " x " << x;
      At(x, 150, Mouse_kind::up);
      Draw();
      Play({});
      EXPECT_EQ(Sounding(), 0u) << "mode " << mode << " x " << x;
    }
  }
  EXPECT_TRUE(off_replace_key);
  EXPECT_TRUE(already);

  // A second press that comes before the first one's release was handled: both notes end.
  At(150, 150, Mouse_kind::down);
  Draw();
  At(150, 150, Mouse_kind::up);
  At(330, 150, Mouse_kind::down);
  Draw();
  Draw();
  Play({});
  EXPECT_EQ(Sounding(), 0u);
}

TEST_F(Tunplot_view, APickWithoutCandidatesLeavesTheEditedPosition) {
  Play({{0x90, 67, 100}});  // a reference away from the origin, which a pick adds to what it found
  ASSERT_NE(Pitch_x(p->lattice->Ln_min), 0.0);
  Edit_mode(gui());
  view().width_forest = 0;  // no forest: nothing to pick from
  gui().E_n = {0, 0, 1};
  gui().Set_E_n();
  const double pitch = gui().pitch_E_n;
  gui().E_h = 0.3;
  for (int i = 0; i < 3; ++i) {
    At(float(100 + 50 * i), 150, Mouse_kind::move);
    Draw();
  }
  EXPECT_EQ(gui().E_n, (std::vector<int>{0, 0, 1}));
  EXPECT_DOUBLE_EQ(gui().pitch_E_n, pitch);
  EXPECT_DOUBLE_EQ(gui().E_h, 0.3);
}

TEST_F(Tunplot_view, WithThePreFilterOffASecondClickStillEndsTheNote) {
  gui().opt_pre_filter = 0;
  Push();
  view().o_min = 4, view().o_max = 5;
  Draw();
  Click(179, 173);
  Play({});
  ASSERT_EQ(Sounding(), 1u);
  Click(179, 173);
  Play({});
  EXPECT_EQ(Sounding(), 0u);
}

// ---- Pictures

TEST_F(Tunplot_view, PicturesOfATriadInBarsOnTheStaffAndInEditMode) {
  view().o_min = 4, view().o_max = 5;
  view().width_forest = 1;
  view().opt_label_frac = 1;
  Play({{0x90, 60, 100}, {0x90, 64, 90}, {0x90, 67, 80}});
  ASSERT_EQ(Sounding(), 3u);
  Draw();
  Picture("tunplot_triad_bars");
  view().opt_staff = 1;
  Draw();
  Picture("tunplot_triad_staff");
  view().opt_staff = 0;
  Edit_mode(gui());
  view().width_forest = 2;
  p->manager->tick = 0;
  At(250, 150, Mouse_kind::move);
  Draw();
  Picture("tunplot_edit");
}

}  // namespace
