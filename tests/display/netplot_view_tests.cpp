// The lattice view on a real DovoZO instance through the panel harness: its 500 x 400 canvas in the root
// page, the pointer worked through the canvas's callbacks at the pixels of the key markers once the range
// has settled, and the clicks' MIDI followed through the next block.
#include <algorithm>

#include "display/netplot.h"
#include "display/tunplot.h"
#include "gui/panel_harness.h"
#include "processor/manager.h"
#include "processor/note_messages.h"
#include "tuning/lirvane.h"
#include "tuning/tuning.h"

namespace {

using Bytes = std::vector<unsigned char>;

struct Netplot_view : Panel_test {
  Netplot& view() { return *p->netplot; }
  Tuning& gui() { return *p->tuning; }

  void SetUp() override {
    Panel_test::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_EQ(p->getName(), "Lirvane_DovoZO");
    ASSERT_NE(hub().Netplot_Dessin, nullptr);
    ASSERT_EQ(hub().Netplot_Dessin->getBounds(), juce::Rectangle<int>(524, 60, 500, 400));
  }
  Midi_list Play(const Midi_list& midi) {
    Midi_list out = Block(midi);
    Tick();
    return out;
  }
  // Paints until the visible range stops moving.
  void Settle() {
    for (int i = 0; i < 8; i++) Paint("Netplot_Dessin");
  }
  void At(juce::Point<int> at, Mouse_kind kind) { Mouse("Netplot_Dessin", float(at.x), float(at.y), kind); }
  juce::Point<int> Pixel(double x, double y) {
    int px, py;
    EXPECT_TRUE(Pixel_of(view().canvas, x, y, px, py));
    return {px, py};
  }
  juce::Point<int> Marker(int key) { return Pixel(view().L_key_mark[std::size_t(key)].x, view().L_key_mark[std::size_t(key)].y); }
  Midi_list Queued() {
    std::lock_guard<std::mutex> lock(view().mtx_midi);
    return view().L_midi;
  }
  // The exponents of 3 to 19 that a note-on group in the controller form carries.
  static std::vector<unsigned char> Exponents(const Midi_list& out) {
    std::vector<unsigned char> e;
    for (const Bytes& m : out)
      for (std::size_t i = 1; i < N_primes; i++)
        if (m.size() == 3 && (m[0] & 0xF0) == 0xB0 && m[1] == code_Midi_Ln[i]) e.push_back(m[2]);
    return e;
  }
};

TEST_F(Netplot_view, APressAtAKeysMarkerPlaysItAtTheIntensityOnce) {
  gui().vel_last = 80;
  Settle();
  const juce::Point<int> at = Marker(64);
  At(at, Mouse_kind::move);
  At(at, Mouse_kind::down);
  At(at, Mouse_kind::down);  // before the paint: lost
  Paint("Netplot_Dessin");
  EXPECT_EQ(Queued(), (Midi_list{{0x90, 64, 80}, {0xB0, 2, 80}}));
  At(at, Mouse_kind::up);
  Paint("Netplot_Dessin");
  EXPECT_EQ(Queued().size(), 2u) << "a release outside temperament editing queues nothing";

  const Midi_list out = Block();
  EXPECT_TRUE(Queued().empty()) << "the block drains the view's list";
  const bool played = std::any_of(out.begin(), out.end(), [](const Bytes& m) {
    return m.size() == 3 && m[0] == 0x90 && m[1] == 64 && m[2] == 80;
  });
  EXPECT_TRUE(played) << "note-on of key 64 on output channel 0";
}

TEST_F(Netplot_view, HoverDesignatesTheKeyInThePitchViewUntilThePointerLeaves) {
  Settle();
  At(Marker(64), Mouse_kind::move);
  Paint("Netplot_Dessin");
  EXPECT_EQ(p->tunplot->key_hover, 64);
  ASSERT_EQ(view().L_hover.size(), 1u) << "the hover dot";
  Mouse("Netplot_Dessin", 0, 0, Mouse_kind::move);
  hub().Netplot_Dessin->mouseExit(juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {0, 0}, {},
                                                   juce::MouseInputSource::defaultPressure, 0, 0, 0, 0,
                                                   hub().Netplot_Dessin, hub().Netplot_Dessin, juce::Time(), {0, 0},
                                                   juce::Time(), 1, false));
  EXPECT_EQ(p->tunplot->key_hover, -1);
  EXPECT_EQ(view().mouse_px, -1);
}

TEST_F(Netplot_view, TheWheelOverASoundingNoteSendsItsNewVelocity) {
  Play({{0x90, 64, 90}});
  ASSERT_EQ(p->lattice->L_notes.size(), 1u);
  const Note note = p->lattice->L_notes[0];
  Settle();
  At(Marker(64), Mouse_kind::move);
  At(Marker(64), Mouse_kind::wheel);
  Paint("Netplot_Dessin");
  const unsigned char status = static_cast<unsigned char>(0xB0 + note.ch_in);
  EXPECT_EQ(Queued(), (Midi_list{{status, 9, static_cast<unsigned char>(note.ch_out)}, {status, 2, 95}}));
  EXPECT_EQ(gui().vel_last, 90) << "the intensity takes the note's velocity before the change";
  EXPECT_EQ(view().wheel, 0);
}

TEST_F(Netplot_view, ARightPressSwitchesTheFreezeModeAndItsReleaseStoresNothing) {
  gui().Edit_Temperament = 1;
  gui().freeze_mode = 0;
  view().changed = 0;
  EXPECT_FALSE(view().Mouse_down(100, 100, true)) << "a right press asks for no repaint";
  EXPECT_EQ(gui().freeze_mode, 1);
  EXPECT_EQ(view().changed, 1);
  EXPECT_FALSE(view().Mouse_up(100, 100));
  EXPECT_EQ(view().right_click, 0);
  EXPECT_EQ(view().release_pending, 0);
}

// The edited position comes back from a pick through the view's origin: with the reference moved by
// four fifths the adaptive origin has followed it, and the note played carries the clicked node.
TEST_F(Netplot_view, AForestEditPickPlaysTheClickedNodeAfterTheOriginMoved) {
  p->lattice->Ln_min = {0, 4};
  p->lattice->X_ref = p->lattice->X0 + Pitch_x(p->lattice->Ln_min);
  p->tunplot->edit_forest = 1;
  view().opt_forest = 1;
  Settle();
  ASSERT_EQ(view().Ln_np[1], 4);
  ASSERT_FALSE(view().L_picks.empty());
  // A candidate away from the origin.
  const auto pick = std::find_if(view().L_picks.begin(), view().L_picks.end(),
                                 [](const Netplot::Pick& k) { return k.L[1] != 0 || k.L[2] != 0; });
  ASSERT_NE(pick, view().L_picks.end());
  const Netplot_pos node = pick->L;
  const juce::Point<int> at = Pixel(pick->x, pick->y);
  At(at, Mouse_kind::move);
  Paint("Netplot_Dessin");
  At(at, Mouse_kind::down);
  Paint("Netplot_Dessin");
  std::vector<unsigned char> expected;
  for (std::size_t i = 1; i < N_primes; i++) expected.push_back(Exponent_byte(node[i] + (i < view().Ln_np.size() ? view().Ln_np[i] : 0)));
  const Midi_list queued = Queued();
  EXPECT_EQ(Exponents(queued), expected) << "the view position plus the view's origin";
  const Midi_list out = Block();
  EXPECT_EQ(Exponents(out), expected) << "what the block sends";
}

}  // namespace
