// The lattice page (17) and the lattice-view settings pages (23 to 28): their rows as a musician reads
// them, the handlers' rules (what is stored, what redraws, what reaches the audio side and the host).
#include <iostream>
#include <string>

#include "display/netplot.h"
#include "display/tunplot.h"
#include "gui/set_from_data.h"
#include "panel_harness.h"
#include "processor/manager.h"
#include "state/parameters.h"
#include "synth/edsyn.h"
#include "tuning/tuning.h"

namespace {

// Adds shortcuts to the harness. view() and gui() reach the objects the handlers write to, so a
// test moves a control by its id and then reads the stored field directly.
struct Pages : Panel_test {
  Netplot& view() { return *p->netplot; }
  Tuning& gui() { return *p->tuning; }
  // Lays every page of the group out, shown or not.
  void Lay_out() {
    // A page whose tab has not been opened may not have been laid out, so resized() is called by
    // hand. A missing page stops only this method, since a fatal assertion returns from the
    // function it stands in; the calling test goes on.
    for (int n : {17, 23, 24, 25, 26, 27, 28}) {
      ASSERT_NE(hub().page[std::size_t(n)], nullptr) << n;
      hub().page[std::size_t(n)]->resized();
    }
  }
  // A host parameter holds a value from 0 to 1. It is turned back into the parameter's own range
  // and rounded, so that a small float error in the conversion cannot spoil a comparison with an
  // integer setting.
  int Host_value(int index) {
    auto* param = p->parameters->host_parameters[index];
    return juce::roundToInt(param->convertFrom0to1(param->getValue()));
  }
  // The number of af_changes calls while `action` runs, from the view's trace.
  template <class F>
  int Af_changes(F action) {
    // The count rests on text: the view prints its trace to standard output only while verbose is
    // set, and the string searched for below must match that trace exactly. Capture starts just
    // before the action and ends just after it, so calls made during set-up are not counted.
    view().verbose = 1;
    testing::internal::CaptureStdout();
    action();
    const std::string out = testing::internal::GetCapturedStdout();
    view().verbose = 0;
    int n = 0;
    // Each search restarts one character after the last hit; starting at the hit itself would find
    // the same call for ever.
    for (std::size_t at = out.find("Netplot::af_changes()"); at != std::string::npos;
         at = out.find("Netplot::af_changes()", at + 1))
      n++;
    return n;
  }
};

// Bounds are relative to the parent page, which is why rows of different pages can share a place
// such as (12, 10). A null text or tooltip only skips that check, and the row still has to exist
// at its place.
struct Row {
  const char* id;
  juce::Rectangle<int> bounds;
  const char* text;     // a caption's or button's text; null: not checked
  const char* tooltip;  // null: not checked
};

// A walk of the rows that carry text or a tooltip, and of every control's place.
const Row rows[] = {
    {"Tuning_i_dim_label", {12, 10, 40, 20}, " Dim:", nullptr},
    {"Tuning_i_dim", {52, 10, 120, 20}, nullptr, "Dimension of the lirvane"},
    {"Tuning_N_keys_label", {208, 10, 176, 20}, "Number of keys/octave:", nullptr},
    {"Tuning_N_keys", {384, 10, 120, 20}, nullptr,
     "Common choice for number of keys in each octave. 3=(C,E,Ab),  4=(C,E,G,A), 6=(C,D,E,F,G,A),  3,6,12 or "
     "4,7,12 is a mixed of importances (some instruments may have personnal choice)"},
    {"Tuning_ch_out_min", {100, 40, 120, 20}, nullptr,
     "range for midi channel out is [ch_out_min, ch_out_max] to get microtonality with pitch bend. Warning: range "
     "is [0, 15]"},
    {"Tuning_ch_out_max", {344, 40, 120, 20}, nullptr,
     "range for midi channel out is [ch_out_min, ch_out_max] to get microtonality with pitch bend.  Warning: range "
     "is [0, 15]"},
    {"Tuning_opt_pre_filter", {12, 70, 30, 20}, nullptr,
     "1: a midi message note_on on existing key_in is transformed to note_off, 0: no. Used in PluginProcessor"},
    {"Tuning_opt_pre_filter_label", {42, 70, 132, 20}, ":opt_pre_filter", nullptr},
    {"Reset_notes_button", {12, 100, 120, 20}, "Reset notes",
     "Reset all the notes of this plugin (color) (sends midi message off for each, this clean the list) "
     "MIDICONTROL:TINYPAD, M=0x99, C=0x33, R=[1, 127]"},
    {"Reset_pitch_shift_button", {156, 100, 168, 20}, "Reset pitch shift",
     "If the list of notes is empty, this reset the pitch to X0=60, n_min = 0 MIDICONTROL:TINYPAD, M=0x99, C=0x2e, "
     "R=[1, 127]"},
    {"Netplot_o_min_label", {12, 10, 64, 20}, "octaves:", nullptr},
    {"Netplot_o_min", {76, 10, 120, 20}, nullptr,
     " minimal and maximal octave displayed on tunplot and netplot. Rem: 5 is the standard octave"},
    {"Netplot_opt_forest", {232, 10, 30, 20}, nullptr, "1: picture of all rationals"},
    {"Netplot_opt_forest_label", {262, 10, 124, 20}, ": show forest ", nullptr},
    {"Netplot_C_forest", {534, 10, 30, 20}, " ", "Color of  notes for the forest in netplot"},
    {"Netplot_opt_show_mouse", {600, 10, 30, 20}, nullptr, "Show mouse selection"},
    {"Netplot_opt_grid_label", {42, 10, 52, 20}, ":grid", nullptr},
    {"Netplot_opt_show_pitch_shift", {138, 10, 30, 20}, nullptr, "0: no, 1: show pitch shift"},
    {"Netplot_opt_show_audio_pitch_shift_label", {390, 10, 196, 20}, ":show audio pitch shift", nullptr},
    {"Netplot_coef_label", {630, 10, 128, 20}, "contrast of dis:", nullptr},
    {"Netplot_radius_oct_label", {12, 40, 288, 20}, "radius of octave circles:", nullptr},
    {"Netplot_radius_oct", {300, 40, 120, 20}, nullptr, nullptr},
    {"Netplot_opt_smooth", {12, 10, 30, 20}, nullptr, "0: fixed image, 1: smoothing"},
    {"Netplot_seuil_smooth", {250, 10, 120, 20}, nullptr,
     "When to recenter the picture: if Center > seuil_smooth * Size_of_screen. Take 0< seuil_s =< 1"},
    {"Netplot_opt_perspective", {12, 10, 30, 20}, nullptr, "1: plot in perspective"},
    {"Netplot_x_pp_label", {226, 10, 104, 20}, "x_obs  persp.", nullptr},
    {"Netplot_z_pp", {116, 40, 120, 20}, nullptr, nullptr},
    {"Netplot_R2", {304, 40, 120, 20}, nullptr, "extern radius of annuli"},
    {"Netplot_C2", {492, 40, 120, 20}, nullptr, "Ratio for harmonics 11,13,17"},
    {"Netplot_x_min_label", {12, 10, 88, 20}, "x_min,x_max", nullptr},
    {"Netplot_y_min", {336, 10, 120, 20}, nullptr, "size of lirvane in direction 5"},
    {"Netplot_z_min_label", {492, 10, 40, 20}, "z_min", nullptr},
    {"Netplot_C_bg_label", {12, 10, 96, 20}, "Back ground:", nullptr},
    {"Netplot_C_ps2_label", {450, 10, 96, 20}, "pitch_shift:", nullptr},
    {"Netplot_C_select", {774, 10, 30, 20}, " ", "select"},
    {"Netplot_C_ann3_label", {418, 40, 144, 20}, "annuli background:", nullptr},
    {"Netplot_C_ann3", {562, 40, 30, 20}, " ", "annuli back ground"},
};

// Takes each row's component by id and compares place, text and tooltip. The layout has to run
// first, because the places are set by the pages' resized().
TEST_F(Pages, RowsStandWhereTheyShouldWithTheirTextsAndTooltips) {
  Lay_out();
  for (const Row& r : rows) {
    juce::Component* c = Find_component(r.id);
    ASSERT_NE(c, nullptr) << r.id;
    EXPECT_EQ(c->getBounds(), r.bounds) << r.id;
    if (r.text) {
      // A row does not say whether its text belongs to a label or a button, so both casts are
      // tried and the one that fits makes the comparison.
      if (auto* label = dynamic_cast<juce::Label*>(c)) EXPECT_EQ(label->getText(), r.text) << r.id;
      if (auto* button = dynamic_cast<juce::Button*>(c)) EXPECT_EQ(button->getButtonText(), r.text) << r.id;
    }
    if (r.tooltip) {
      // JUCE's labels, sliders, combo boxes and buttons all take their tooltips through this base
      // class, so one cast serves every kind of row.
      auto* client = dynamic_cast<juce::SettableTooltipClient*>(c);
      ASSERT_NE(client, nullptr) << r.id;
      EXPECT_EQ(client->getTooltip(), r.tooltip) << r.id;
    }
  }
  // The tab component within what the page shows.
  const Page_base& page = *hub().page[23];
  // The expected rectangle is cut to the page's own area, so the check holds at whatever size the
  // page has. On a page of 1000 by 600, for instance, it becomes (0, 40, 1000, 560).
  EXPECT_EQ(page.tabs->getBounds(), juce::Rectangle<int>(0, 40, 1024, 750).getIntersection(page.getLocalBounds()));
  EXPECT_EQ(hub().Netplot_seuil_smooth->getInterval(), 0.01);
}

// The lattice view's octave slider shows the range the view draws, however it was set.
TEST_F(Pages, TheOctaveSliderFollowsTheRootSliderAndTheInstrumentsRule) {
  // The slider is compared with the view only after a Deliver, here for the starting state and
  // again below once the instrument's rule has changed the range.
  Deliver();
  // Compares the view's two fields, the slider's two thumbs and the slider's text. The text is
  // built from both ends, as in "4 | 7", so the 0 handed to getTextFromValue has no part in it.
  auto shows = [&](int lower, int upper) {
    juce::Slider& s = *hub().Netplot_o_min;
    EXPECT_EQ(view().o_min, lower);
    EXPECT_EQ(view().o_max, upper);
    EXPECT_EQ(s.getMinValue(), lower);
    EXPECT_EQ(s.getMaxValue(), upper);
    EXPECT_EQ(s.getTextFromValue(0), juce::String(lower) + " | " + juce::String(upper));
  };
  // The view is compared with itself here, so what this call really tests is that the slider
  // starts out in step with it.
  shows(view().o_min, view().o_max);
  // The pitch view's slider is moved, yet the lattice view's range has to follow. The link runs
  // one way: moving the lattice slider leaves the pitch view's range alone, as a later test
  // checks.
  Move_range("Tunplot_o_min", 4, 7);
  shows(4, 7);
  p->edsyn->choix_PC = 34;  // an instrument whose rule is octaves 3 to 5
  p->edsyn->Apply_views_range();
  Deliver();
  shows(3, 5);
  // One thumb moved on the page stores the other end as shown.
  Move_range("Netplot_o_min", 3, 6);
  shows(3, 6);
}

// A combo item's id is one more than the value it stores, so item 2 gives i_dim 1. The setting,
// the table built for it and host parameter 1 must all agree afterwards.
TEST_F(Pages, DimensionStoresRebuildsOnceAndPushesTheHostParameter) {
  Choose("Tuning_i_dim", 2);  // "235"
  EXPECT_EQ(gui().i_dim, 1);
  EXPECT_EQ(gui().TR_i_dim, 1);
  EXPECT_EQ(Host_value(1), 1);
  // Choosing it again rebuilds nothing: a marker in the table stays.
  gui().TR_x.push_back(-1000.0);
  Choose("Tuning_i_dim", 2);
  // A rebuild would have replaced the table's contents and the marker with them. Finding -1000
  // still at the end shows that the handler compared the new value with the old one and stopped.
  EXPECT_EQ(gui().TR_x.back(), -1000.0);
  gui().TR_x.pop_back();
  // A host parameter that differs from its setting is brought back by the combo's next change message.
  auto* keys = p->parameters->host_parameters[2];
  // Only the parameter is changed here, to 3, while N_keys stays 0. This sets up the disagreement
  // that the handler has to settle.
  keys->setValue(keys->convertTo0to1(3));
  ASSERT_EQ(Host_value(2), 3);
  // The handler is called directly because the selected item has not changed. The setting wins
  // over the host: N_keys keeps 0 and the parameter goes from 3 back to 0.
  hub().Tuning_N_keys->onChange();
  EXPECT_EQ(gui().N_keys, 0);
  EXPECT_EQ(Host_value(2), 0);
}

// The end being moved stops at the other end and never pushes it. With the maximum at 8, asking
// for a minimum of 10 stores 8; with the minimum at 5, asking for a maximum of 3 stores 5. The
// slider must jump back as well, or it would show a value that is not stored.
TEST_F(Pages, OutputChannelsStayOrderedAndThePreFilterReachesTheAudioSide) {
  Move("Tuning_ch_out_max", 8);
  EXPECT_EQ(gui().ch_out_max, 8);
  Move("Tuning_ch_out_min", 10);
  EXPECT_EQ(gui().ch_out_min, 8);
  EXPECT_EQ(hub().Tuning_ch_out_min->getValue(), 8);
  Move("Tuning_ch_out_min", 5);
  Move("Tuning_ch_out_max", 3);
  EXPECT_EQ(gui().ch_out_max, 5);
  EXPECT_EQ(hub().Tuning_ch_out_max->getValue(), 5);

  // tuning is the GUI's copy and tuning1 the audio side's. The starting value 1 is asserted so
  // that the 0 read after the tick can only have come from the click.
  ASSERT_EQ(p->tuning1->opt_pre_filter, 1);
  Click("Tuning_opt_pre_filter");
  EXPECT_EQ(gui().opt_pre_filter, 0);
  EXPECT_EQ(p->manager->changed, 1);
  // The click alone raises manager->changed; the tick then carries the settings over. The channel
  // minimum of 5 set earlier arrives with the same tick.
  Tick();
  EXPECT_EQ(p->tuning1->opt_pre_filter, 0);
  EXPECT_EQ(p->tuning1->ch_out_min, 5);
}

// The cases run in order, each from the extent the one before it left. Going from (-3, 3) to (-4,
// 4) moves both thumbs and gives two calls; asking for (-4, 4) again moves neither and gives none.
TEST_F(Pages, ExtentThumbsEachAskForARedraw) {
  struct Case {
    double lower, upper;
    int calls;
  } cases[] = {{-3, 3, 1}, {-4, 4, 2}, {-4, 4, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(Af_changes([&] { Move_range("Netplot_x_min", c.lower, c.upper); }), c.calls) << c.lower;
    EXPECT_EQ(view().x_min, int(c.lower));
    EXPECT_EQ(view().x_max, int(c.upper));
    EXPECT_EQ(hub().Netplot_x_min->getTextFromValue(0), juce::String(int(c.lower)) + " | " + juce::String(int(c.upper)));
  }
}

// C2 is put above 1 by hand as a probe. It stays at 1.3 through the octave change, which does not
// pass through af_changes, and comes down to 1.0 with the grid click, which does.
TEST_F(Pages, OctaveRangeRedrawsWithoutAfChangesAndOtherControlsClampC2) {
  view().C2 = 1.3;
  view().changed = 0;
  const int pitch_view_low = p->tunplot->o_min;
  EXPECT_EQ(Af_changes([&] { Move_range("Netplot_o_min", 4, 8); }), 0);
  EXPECT_EQ(view().o_min, 4);
  EXPECT_EQ(view().changed, 1);
  EXPECT_EQ(view().C2, 1.3);
  EXPECT_EQ(p->tunplot->o_min, pitch_view_low) << "the pitch view's range is its own";
  EXPECT_EQ(Af_changes([&] { Click("Netplot_opt_grid"); }), 1);
  EXPECT_EQ(view().opt_grid, 1);
  EXPECT_EQ(view().C2, 1.0);
}

// Both controls are used before the flag is read, so a 0 clears the two of them together. R2
// follows as the contrast: it goes through the same kind of slider but does raise the flag.
TEST_F(Pages, ThresholdAndPointerSwitchRequestNoRedraw) {
  view().changed = 0;
  Move("Netplot_seuil_smooth", 0.37);
  // The slider works in steps of 0.01, and step arithmetic in floating point need not land on
  // exactly 0.37, hence the tolerance.
  EXPECT_NEAR(view().seuil_smooth, 0.37, 1e-12);
  Click("Netplot_opt_show_mouse");
  EXPECT_EQ(view().opt_show_mouse, 0);
  EXPECT_EQ(view().changed, 0);
  Move("Netplot_R2", 0.3);
  EXPECT_NEAR(view().R2, 0.3, 1e-12);
  EXPECT_EQ(view().changed, 2);
}

// Writing the field directly plays the part of a loaded state. Set_control brings the slider to
// the value, the slider stops at its end of -20, and after Deliver the view holds -20 too, so that
// screen and setting agree.
TEST_F(Pages, ASavedExtentOutsideTheSliderIsStoredAsItsEnd) {
  view().x_min = -25;
  EXPECT_TRUE(Set_control(hub(), std::string("Netplot_x_min")));
  Deliver();
  EXPECT_EQ(hub().Netplot_x_min->getMinValue(), -20);
  EXPECT_EQ(view().x_min, -20);
}

TEST_F(Pages, TheTwoPitchShiftColourRowsSetTwoSettings) {
  // Each id is paired with a pointer to the field it should set, so the same body tests both rows
  // and can name the other field as the one that must not move.
  for (auto [id, field] : {std::pair{"Netplot_C_ps", &Netplot::C_ps}, {"Netplot_C_ps2", &Netplot::C_ps2}}) {
    auto* button = Find<ColourChangeButton>(id);
    ASSERT_NE(button, nullptr) << id;
    const int other = field == &Netplot::C_ps ? view().C_ps2 : view().C_ps;
    // Stands in for a colour picked by the user: the button gets the colour first, then its
    // callback, a member function of the hub, is run to store it.
    button->setColour(juce::TextButton::buttonColourId, juce::Colour(0xff123456u));
    (hub().*(button->callback))();
    // Colours are kept in a signed int, and a full alpha byte makes that negative; the cast brings
    // it back to the unsigned form of the constant.
    EXPECT_EQ(juce::uint32(view().*field), 0xff123456u) << id;
    EXPECT_EQ(field == &Netplot::C_ps ? view().C_ps2 : view().C_ps, other) << id;
    // Both fields return to one colour, so the second round does not start from what the first one
    // wrote.
    view().C_ps = view().C_ps2 = int(0xffcb4b16);
  }
}

TEST_F(Pages, PicturesOfTheLatticePages) {
  Lay_out();
  for (int n : {17, 23, 24, 26, 28}) {
    juce::Component* page = hub().page[std::size_t(n)];
    // The size is fixed before the image is made, because the image takes its width and height
    // from the page.
    page->setSize(1024, 200);
    // On the window's background, as the editor shows it.
    juce::Image image(juce::Image::ARGB, page->getWidth(), page->getHeight(), true);
    juce::Graphics g(image);
    g.fillAll(editor->getLookAndFeel().findColour(juce::ResizableWindow::backgroundColourId));
    page->paintEntireComponent(g, false);
    const juce::File folder(LIRVANE_GUI_OUT);
    folder.createDirectory();
    const juce::File png = folder.getChildFile("page_" + juce::String(n) + ".png");
    // A JUCE file stream opened on an existing file writes after its present contents, so an old
    // picture has to go first or the new one would be appended to it.
    png.deleteFile();
    juce::FileOutputStream out(png);
    // The stream is tested before anything is written; if it could not be opened, the writer is
    // not called and the test fails.
    EXPECT_TRUE(out.openedOk() && juce::PNGImageFormat().writeImageToStream(image, out));
  }
}

}  // namespace
