// The lattice view of a real instance, painted into a 500 x 400 image: the projection, the view range
// and origin, and what one paint puts into its layered lists (forests, nodes, labels, arcs, paths).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>

#include <juce_gui_basics/juce_gui_basics.h>

#include "display/netplot.h"
#include "display/tunplot.h"
#include "processor/PluginProcessor.h"
#include "processor/manager.h"
#include "processor/instance_fixture.h"
#include "tuning/lirvane.h"
#include "tuning/tuning.h"

namespace {

struct Netplot_test : Instance_test {
  std::unique_ptr<Processor> p;
  Netplot* np = nullptr;
  Tuning* t = nullptr;
  Lirvane* lattice = nullptr;
  juce::Image image{juce::Image::ARGB, 500, 400, true};

  void SetUp() override {
    Instance_test::SetUp();
    if (HasFatalFailure()) return;
    p = std::make_unique<Processor>();
    np = p->netplot;
    t = p->tuning;
    lattice = p->lattice;
    np->canvas.width = 500;
    np->canvas.height = 400;
  }
  void TearDown() override { p.reset(); }

  void Paint(int n = 1) {
    for (int i = 0; i < n; i++) {
      juce::Graphics g(image);
      np->Dessin(g);
    }
  }
  // A sounding note of the GUI-side copy at position L (relative to the reference).
  Note& Add_note(std::vector<int> L, int key = 60, int col = int(0xff112233)) {
    Note n;
    n.L_n = std::move(L);
    n.key_in = key;
    n.pitch_n = lattice->X0 + Pitch_x(n.L_n) + Pitch_x(lattice->Ln_min);
    n.col = col;
    lattice->L_notes.push_back(n);
    return lattice->L_notes.back();
  }
  void Notes_only() { np->o_min = 1, np->o_max = 0; }
  std::vector<const TEllipse*> Circles_of(uint32_t colour) {
    std::vector<const TEllipse*> out;
    for (const auto& e : np->L_circles)
      if (e.item.line_colour == colour) out.push_back(&e.item);
    return out;
  }
};

TEST_F(Netplot_test, ProjectionOffsetsAndScale) {
  double x, y;
  np->Project({0, 0, 0, 0}, x, y);
  EXPECT_DOUBLE_EQ(x, 0.0);
  EXPECT_DOUBLE_EQ(y, 0.0);
  // The higher primes shift by the sign of their exponent only, 1.5 times the table's offset.
  struct Case {
    Netplot_pos L;
    double dx, dy;
  } cases[] = {
      {{0, 0, 0, 0, 5}, -0.3, 0.15},        {{0, 0, 0, 0, 1}, -0.3, 0.15},  {{0, 0, 0, 0, -1}, 0.3, -0.15},
      {{0, 0, 0, 0, 0, 1}, 0.15, 0.3},      {{0, 0, 0, 0, 0, 0, -2}, -0.3, -0.15},
      {{0, 0, 0, 0, 0, 0, 0, 1}, -0.15, 0.3}, {{0, 0, 0, 0, 1, 0, 1}, 0.0, 0.3},
  };
  for (const Case& c : cases) {
    np->Project(c.L, x, y);
    EXPECT_NEAR(x, c.dx, 1e-12);
    EXPECT_NEAR(y, c.dy, 1e-12);
  }
  np->opt_perspective = 0;
  np->Project({0, 2, -1, 3}, x, y);
  EXPECT_NEAR(x, 2 - 0.4 * 3, 1e-12);
  EXPECT_NEAR(y, -1 - 0.3 * 3, 1e-12);
  np->opt_perspective = 1;
  np->Project({0, 2, -1, 3}, x, y);
  EXPECT_NEAR(x, 5 + (2 - 5) * 9.0 / 6.0, 1e-12);
  EXPECT_NEAR(y, 6 + (-1 - 6) * 9.0 / 6.0, 1e-12);

  // The size's reference points: 11 without 7 takes C2.
  EXPECT_DOUBLE_EQ(np->Scale({0, 0, 0, 0, 1}), 0.5);
  EXPECT_DOUBLE_EQ(np->Scale({0, 1, 1, 0}), 1.0);
  EXPECT_DOUBLE_EQ(np->Scale({0, 0, 0, 3}), 1.5);

  std::vector<int> L{0, 1};
  np->Calcul_Ln_to_XY(L, x, y);
  EXPECT_EQ(L.size(), 8u) << "extended in place";
}

TEST_F(Netplot_test, DepthAtOrBeyondTheObserverIsNotDrawable) {
  double x, y, s;
  struct Case {
    double z_pp;
    int depth;
    bool drawable;
  } cases[] = {{9, 0, true}, {0, 0, false}, {0, 1, false}, {1, 1, false}, {1, 2, false}, {1, 0, true}};
  for (const Case& c : cases) {
    np->z_pp = c.z_pp;
    EXPECT_EQ(np->Drawable({0, 0, 0, c.depth}, x, y, s), c.drawable) << c.z_pp << " " << c.depth;
  }
  // In a paint: a note at the observer's depth is neither drawn nor widens anything, and nothing
  // non-finite reaches the lists.
  Notes_only();
  np->z_pp = 1;
  Add_note({0, 0, 0, 1});
  Add_note({0, 1});
  Paint(2);
  EXPECT_EQ(np->Ln_notes_max.size() > 3 ? np->Ln_notes_max[3] : 0, 0);
  EXPECT_EQ(np->z_max, 0);
  for (const auto& e : np->L_circles) {
    EXPECT_TRUE(std::isfinite(e.item.x) && std::isfinite(e.item.y) && std::isfinite(e.item.r1));
  }
  for (const auto& e : np->L_lines) EXPECT_TRUE(std::isfinite(e.item.x1 + e.item.x2 + e.item.y1 + e.item.y2));
  EXPECT_TRUE(std::isfinite(np->canvas.x_min + np->canvas.x_max + np->canvas.y_min + np->canvas.y_max));
}

TEST_F(Netplot_test, APaintThatDrewAnotherBoxAsksForOneMore) {
  np->o_min = np->o_max = 5;
  Paint();
  EXPECT_EQ(np->changed, 1) << "the keys widened the box the first paint started from";
  Paint();
  EXPECT_EQ(np->changed, 0);
  EXPECT_LT(np->canvas.x_min, -1) << "the range now holds the keys";
}

TEST_F(Netplot_test, FirstPaintKeepsTheInitialRange) {
  Notes_only();
  Paint();
  EXPECT_EQ(np->changed, 0);
  EXPECT_DOUBLE_EQ(np->canvas.x_min, -1);
  EXPECT_DOUBLE_EQ(np->canvas.x_max, 1);
  EXPECT_DOUBLE_EQ(np->canvas.y_min, -1);
  EXPECT_DOUBLE_EQ(np->canvas.y_max, 1);
}

TEST_F(Netplot_test, ViewRangeMovesOnlyWhenAnEdgeLeavesItsBand) {
  np->opt_perspective = 0;
  np->y_min = np->y_max = np->z_min = np->z_max = 0;
  np->x_max = 2;
  for (auto [pmin, expected] : {std::pair{0, -1.0}, {1, -1.0}, {2, 0.0}}) {
    np->x_min = pmin;
    np->View_range();
    EXPECT_DOUBLE_EQ(np->x_view_min, expected) << pmin;
  }
  // A reset snaps to the content with the minimum spans 4 x 3.
  np->x_min = np->x_max = 0;
  np->reset_range = 1;
  np->View_range();
  EXPECT_DOUBLE_EQ(np->x_view_min, -2);
  EXPECT_DOUBLE_EQ(np->x_view_max, 2);
  EXPECT_DOUBLE_EQ(np->y_view_min, -1.5);
  EXPECT_DOUBLE_EQ(np->y_view_max, 1.5);
  EXPECT_EQ(np->reset_range, 0);
  // A corner with no finite projection keeps the range.
  np->opt_perspective = 1;
  np->z_pp = 1, np->z_max = 1;
  np->x_view_min = -7;
  np->View_range();
  EXPECT_DOUBLE_EQ(np->x_view_min, -7);
}

TEST_F(Netplot_test, OriginFollowsTheReferenceWithHysteresis) {
  struct Case {
    std::vector<int> reference;
    std::vector<int> origin;
  } cases[] = {
      {{0, 2}, {0, 0, 0, 0}},     {{0, 3}, {0, 3, 0, 0}},      {{0, 0, -2}, {0, 0, 0, 0}},
      {{0, 0, 0, 1}, {0, 0, 0, 1}}, {{0, -3, 0, -1}, {0, -3, 0, -1}},
  };
  for (const Case& c : cases) {
    np->Ln_np = {0, 0, 0, 0};
    lattice->Ln_min = c.reference;
    np->Follow_reference();
    EXPECT_EQ(np->Ln_np, c.origin);
  }
  // A shorter reference (trailing zeros dropped) keeps the entries it lacks under the hysteresis too.
  np->Ln_np = {0, 0, 2, 0};
  lattice->Ln_min = {0, 1};
  np->Follow_reference();
  EXPECT_EQ(np->Ln_np, (std::vector<int>{0, 0, 2, 0}));
}

TEST_F(Netplot_test, AfChangesKeepsC2WithinOne) {
  for (auto [in, out] : {std::pair{1.7, 1.0}, {-0.2, 0.0}, {0.3, 0.3}}) {
    np->C2 = in;
    np->changed = 0;
    np->af_changes();
    EXPECT_DOUBLE_EQ(np->C2, out);
    EXPECT_EQ(np->changed, 2);
  }
}

TEST_F(Netplot_test, ForestDrawsTheLeastDissonantNResPlusOnePerKey) {
  np->o_min = np->o_max = 5;
  np->opt_forest = 1;
  for (int n_res : {5, 0}) {
    t->N_res = n_res;
    Paint();
    EXPECT_EQ(np->L_forest.size(), std::size_t(12 * (n_res + 1))) << n_res;
  }
  np->opt_forest = 0;
  Paint();
  EXPECT_TRUE(np->L_forest.empty());
}

TEST_F(Netplot_test, HigherPrimeNodeIsSmallerAndItsLabelToo) {
  Notes_only();
  Add_note({0, 0, 0, 0, 1});
  Paint();
  // Key 60 would not land there now: a second, unscaled label above the node says so.
  ASSERT_EQ(np->L_note_labels.size(), 2u);
  EXPECT_NEAR(np->L_note_labels[0].item.size, 0.015, 1e-12);
  EXPECT_NEAR(np->L_note_labels[1].item.size, 0.05, 1e-12);
  EXPECT_NEAR(np->L_note_labels[1].item.y - np->L_note_labels[0].item.y, 0.4, 1e-12);
  const auto arcs = Circles_of(0xff112233);
  ASSERT_EQ(arcs.size(), 1u);
  EXPECT_NEAR(arcs[0]->r1, 0.12, 1e-12);
  EXPECT_EQ(arcs[0]->width, 3) << "not the reference itself";
  EXPECT_TRUE(np->L_lines.empty()) << "no lines along the higher primes";
}

TEST_F(Netplot_test, PathFromANodeToTheOrigin) {
  Notes_only();
  Add_note({0, 2, 1, 0});
  Paint();
  EXPECT_EQ(np->L_lines.size(), 3u);
  std::vector<std::pair<double, double>> nodes;
  for (const TEllipse* e : Circles_of(uint32_t(np->C_ann2))) nodes.push_back({e->x, e->y});
  double x20, y20, x10, y10;
  np->Project({0, 2, 0, 0}, x20, y20);
  np->Project({0, 1, 0, 0}, x10, y10);
  EXPECT_EQ(nodes, (std::vector<std::pair<double, double>>{{x20, y20}, {x10, y10}}));
  // The middle 60 % of the first segment, (2, 1, 0) to (2, 0, 0).
  double xa, ya;
  np->Project({0, 2, 1, 0}, xa, ya);
  const TLine& l = np->L_lines[0].item;
  EXPECT_NEAR(l.y1, y20 + 0.2 * (ya - y20), 1e-12);
  EXPECT_NEAR(l.y2, y20 + 0.8 * (ya - y20), 1e-12);
}

TEST_F(Netplot_test, NotesOnOneNodeShareItsCircle) {
  np->o_min = np->o_max = 5;
  const uint32_t a = 0xff0000aa, b = 0xff00aa00;
  Add_note({0}, 60, int(a));
  Add_note({1}, 72, int(b));
  Paint();
  auto arcs_a = Circles_of(a), arcs_b = Circles_of(b);
  ASSERT_EQ(arcs_a.size(), 2u) << "arc and octave marker";
  ASSERT_EQ(arcs_b.size(), 2u);
  EXPECT_DOUBLE_EQ(arcs_a[0]->phi1, 0);
  EXPECT_NEAR(arcs_a[0]->phi2, M_PI, 1e-12);
  EXPECT_NEAR(arcs_b[0]->phi1, M_PI, 1e-12);
  EXPECT_NEAR(arcs_b[0]->phi2, 2 * M_PI, 1e-12);
  EXPECT_EQ(arcs_a[0]->width, 5) << "the reference itself";

  // Equal positions: the second's octave marker sits 2 radius_oct to the right of the first's.
  lattice->L_notes.clear();
  Add_note({0}, 60, int(a));
  Add_note({0}, 60, int(b));
  Paint();
  arcs_a = Circles_of(a), arcs_b = Circles_of(b);
  ASSERT_EQ(arcs_b.size(), 2u);
  EXPECT_NEAR(arcs_b[1]->x - arcs_a[1]->x, 2 * np->radius_oct, 1e-12);
  EXPECT_DOUBLE_EQ(arcs_b[1]->y, arcs_a[1]->y);
}

TEST_F(Netplot_test, EmptyOctaveRangeDrawsNotesOnly) {
  Notes_only();
  Add_note({0}, 60);
  Paint(2);
  EXPECT_TRUE(np->L_key_labels.empty());
  EXPECT_EQ(np->L_note_labels.size(), 1u) << "key 60 lands where it sounds";
  EXPECT_EQ(Circles_of(0xff112233).size(), 1u) << "no octave marker without octaves";
  lattice->L_notes.clear();
  Add_note({0, 1});
  Paint(2);
  EXPECT_EQ(np->x_min, 1) << "the box comes from the note";
}

TEST_F(Netplot_test, KeysOfOneNodeShareOneCircleAndLabel) {
  ASSERT_GT(t->L_temperaments.size(), 1u);
  t->temperament = 1;
  np->o_min = 4, np->o_max = 5;
  Paint(2);
  // Twelve pitch classes, each with one node and label but one octave marker per octave.
  EXPECT_EQ(np->L_key_labels.size(), 12u);
  EXPECT_EQ(Circles_of(uint32_t(np->C_ann2)).size() >= 12u + 24u, true);
  const auto& c4 = np->L_key_mark[48];
  const auto& c5 = np->L_key_mark[60];
  EXPECT_NEAR(c5.pitch - c4.pitch, 12, 1e-9);
  EXPECT_NE(c5.y, c4.y) << "octave markers apart on the ring";
}

TEST_F(Netplot_test, OctaveTenIsDrawnWithoutWritingPastTheMarkTable) {
  np->o_min = np->o_max = 10;
  Paint(2);
  EXPECT_EQ(np->L_key_labels.size(), 12u) << "keys 120 to 131 are drawn";
  EXPECT_NEAR(np->L_key_mark[126].pitch, 126, 0.5) << "the last key of the table is marked";
  np->mouse_px = np->mouse_py = 10;  // the pointer inside: the hover loop stops at the table's end
  Paint();
  EXPECT_LE(p->tunplot->key_hover, 126);
}

}  // namespace

namespace {

// Pictures for a developer to look at: a C major triad played through the block and copied to the GUI
// side, under the settings that change the picture most.
struct Netplot_pictures : Netplot_test {
  void Play_triad() {
    p->setRateAndBufferSizeDetails(48000.0, 64);
    juce::AudioBuffer<float> audio(2, 64);
    audio.clear();
    juce::MidiBuffer midi;
    for (int key : {60, 64, 67}) {
      const unsigned char on[3] = {0x90, static_cast<unsigned char>(key), 90};
      midi.addEvent(on, 3, 0);
    }
    p->processBlock(audio, midi);
    p->manager->Data_processor_to_manager();
  }
  void Save(const char* name) {
    Paint(3);  // the range settles
    const juce::File folder(NETPLOT_PNG_OUT);
    folder.createDirectory();
    const juce::File png = folder.getChildFile(juce::String(name) + ".png");
    png.deleteFile();
    juce::FileOutputStream out(png);
    ASSERT_TRUE(out.openedOk() && juce::PNGImageFormat().writeImageToStream(image, out)) << name;
  }
};

// The texts nearest the canvas's edges keep every glyph inside it, in the internal view's size and the
// window's default one: the window's title under the top edge, "Audio pitch shift" right of the left edge.
TEST_F(Netplot_test, TheTitleAndTheAudioCaptionStayInsideTheCanvas) {
  np->external = 1;
  np->opt_show_audio_pitch_shift = 1;
  for (const auto& [w, h] : {std::pair{500, 400}, std::pair{600, 600}}) {
    SCOPED_TRACE(juce::String(w) + " x " + juce::String(h));
    np->canvas.width = w, np->canvas.height = h;
    image = juce::Image(juce::Image::ARGB, w, h, true);
    Paint(3);
    auto lit = [&](int x, int y) { return image.getPixelAt(x, y).getBrightness() > 0.25f; };
    int top = 0, left = 0, title = 0;
    for (int x = 0; x < w; ++x) top += lit(x, 0);
    const int band_top = int((1 - np->y_gauge - 0.1) * h), band_bottom = int((1 - np->y_gauge) * h);
    for (int y = band_top; y < band_bottom; ++y) left += lit(0, y);
    for (int y = 1; y < h / 20; ++y)
      for (int x = w / 5; x < w / 2; ++x) title += lit(x, y);
    EXPECT_EQ(top, 0) << "no glyph cut at the top edge";
    EXPECT_EQ(left, 0) << "no glyph cut at the left edge";
    EXPECT_GT(title, 50) << "the title is drawn";
  }
}

TEST_F(Netplot_pictures, Pictures) {
  Play_triad();
  ASSERT_EQ(lattice->L_notes.size(), 3u);
  Save("triad_defaults");
  np->opt_perspective = 0;
  Save("triad_linear");
  np->opt_perspective = 1;
  np->external = 1;
  np->opt_forest = 1;
  Save("external_forest_meters");
  np->opt_forest = 0;
  np->external = 0;
  np->opt_grid = 1;
  np->opt_show_pitch_shift = np->opt_show_audio_pitch_shift = 1;
  Save("grid_gauges");
  np->opt_grid = 0;
  np->opt_show_pitch_shift = np->opt_show_audio_pitch_shift = 0;
  p->tunplot->edit_forest = 1;
  np->opt_forest = 1;
  np->mouse_px = 300, np->mouse_py = 150;
  np->mouse_x = np->canvas.x_min + (np->canvas.x_max - np->canvas.x_min) * 0.6;
  np->mouse_y = np->canvas.y_min + (np->canvas.y_max - np->canvas.y_min) * 0.625;
  Save("forest_edit");
  EXPECT_FALSE(t->E_n.empty()) << "the pointer picked a candidate";
}

}  // namespace
