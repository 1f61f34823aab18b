#include <gtest/gtest.h>

#include "alert_recorder.h"
#include "tuning/tuning.h"

namespace {
const char* midi_refused = "'Midi' is reserved for the plugin DovoZo";
const char* audio_refused = "'Audio' is reserved for the plugins Rezizire or Synth";

// The edition and the entered access code as the plug-in would report them, and the tabs it was sent back to.
struct Guards : ::testing::Test {
  // The panel functions below are lambdas without captures, so they can reach only static data;
  // these members carry each case's values in and the recorded calls out.
  static std::string edition, password;
  static std::vector<int> first_tabs;
  Tuning t{0, 0};
  Alert_recorder alerts;
  int hub = 0;

  void SetUp() override {
    // The panel is static because the global pointer refers to it after SetUp has returned.
    static tuning_panel_ops panel{};
    panel.First_tab = [](Tuning&, int bar) { first_tabs.push_back(bar); };
    panel.Edition_name = [](const Tuning&) { return edition; };
    panel.Password = [](const Tuning&) { return password; };
    tuning_panel = &panel;
    // The recorded calls are static and outlive each fixture object, so they are emptied before
    // every test.
    first_tabs.clear();
    t.p_com = reinterpret_cast<Com*>(&hub);  // never dereferenced by the model
  }
  // The pointer is global, so it is cleared here and later tests do not call into this fixture's
  // panel.
  void TearDown() override { tuning_panel = nullptr; }
};
std::string Guards::edition, Guards::password;
std::vector<int> Guards::first_tabs;
}  // namespace

TEST_F(Guards, EditionAccessCodeAndTab) {
  enum Tab { Midi, Audio };
  struct Case {
    const char* edition;
    const char* access_code;  // the build's; empty: a build without one
    const char* password;     // what the user entered
    Tab tab;
    // One exact edition name opens the Midi tab and every other name the Audio tab, so a
    // difference in case or one extra character changes sides. Apart from that, an entry opens
    // both tabs if it is not empty and equals the build's code completely.
    bool opens;
  } cases[] = {
      {"Lirvane_DovoZO", "", "", Midi, true},
      {"Lirvane_DovoZO", "", "", Audio, false},
      {"Lirvane_Synth", "", "", Midi, false},
      {"Lirvane_Synth", "", "", Audio, true},
      {"Lirvane_Analyzer", "", "", Midi, false},
      {"Lirvane_Analyzer", "", "", Audio, true},
      // The access code opens both tabs in every edition.
      {"Lirvane_DovoZO", "qzx", "qzx", Audio, true},
      {"Lirvane_Synth", "qzx", "qzx", Midi, true},
      {"Lirvane_Analyzer", "qzx", "qzx", Midi, true},
      // A wrong, partial or empty entry opens nothing more.
      {"Lirvane_DovoZO", "qzx", "qz", Audio, false},
      {"Lirvane_DovoZO", "qzx", "QZX", Audio, false},
      {"Lirvane_Synth", "qzx", "", Midi, false},
      {"Lirvane_Synth", "qzx", "qzxq", Midi, false},
      // An empty entry never matches, not even a build without a code.
      {"Lirvane_Synth", "", "", Midi, false},
      {"Lirvane_DovoZO", "", "", Audio, false},
      // Names are compared whole.
      {"Lirvane_DovoZO2", "", "", Midi, false},
      {"lirvane_dovozo", "", "", Audio, true},
  };
  for (const Case& c : cases) {
    // The panel functions read these values when the tab is requested, so they are set before the
    // call.
    edition = c.edition;
    password = c.password;
    t.access_code = c.access_code;
    // All cases share one tuning and one recorder; without clearing, an earlier refusal would be
    // counted for this row.
    alerts.shown().clear();
    first_tabs.clear();
    if (c.tab == Midi)
      t.af_Tab_Midi();
    else
      t.af_Tab_Audio();
    // Failures inside the loop share the same source lines, so this text identifies the row.
    const std::string where = std::string(c.edition) + " code '" + c.access_code + "' entered '" + c.password +
                              "' tab " + (c.tab == Midi ? "Midi" : "Audio");
    if (c.opens) {
      EXPECT_TRUE(alerts.shown().empty()) << where;
      EXPECT_TRUE(first_tabs.empty()) << where;
    } else {
      // The checks below read the first alert, so a wrong count has to end the test here.
      ASSERT_EQ(alerts.shown().size(), 1u) << where;
      EXPECT_EQ(alerts.shown()[0].title, "") << where;
      EXPECT_TRUE(alerts.shown()[0].buttons.empty()) << where;  // the single "OK"
      EXPECT_EQ(alerts.shown()[0].message, c.tab == Midi ? midi_refused : audio_refused) << where;
      EXPECT_EQ(first_tabs, std::vector<int>{Tab_bar_root}) << where;
    }
  }
}

TEST_F(Guards, EditTabNeedsAFixedTemperament) {
  t.temperament = 0;
  t.af_Tab_Edit();
  ASSERT_EQ(alerts.shown().size(), 1u);
  EXPECT_EQ(alerts.shown()[0].message,
            "You are now with the adaptative temperament which is not fixed. To edit a temperament, you must choose "
            "first a fixed temperament in the list.");
  EXPECT_EQ(first_tabs, std::vector<int>{Tab_bar_temperaments});
  // The alert and the return from the refusal above are left in place: if both counts are still 1
  // after the loop, none of the eight fixed temperaments was refused.
  for (int k = 1; k < 9; k++) {
    t.temperament = k;
    t.af_Tab_Edit();
  }
  EXPECT_EQ(alerts.shown().size(), 1u);
  EXPECT_EQ(first_tabs.size(), 1u);
}

TEST(EwiMessage, LowBytesOfTheSettingsInHexadecimal) {
  Tuning t(0, 0);
  t.breath_gain = 10;
  t.bite_gain = 20;
  t.bite_ac_gain = 30;
  t.bend_gain = 40;
  t.key_delay = 5;
  // Each capture must be closed by fetching its text before the next one starts.
  testing::internal::CaptureStdout();
  t.Apply_Ewi_Parameters();  // traces off: nothing
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

  t.verbose = 1;
  testing::internal::CaptureStdout();
  t.Apply_Ewi_Parameters();
  // Hexadecimal output stays set on a stream until it is reset, so this prints ff instead of 255
  // if the method leaves it on. It has to run while the capture is still open.
  std::cout << 255 << "\n";  // decimal again afterwards
  // The five settings appear in the order they were assigned above: 10, 20, 30, 40 and 5 become a,
  // 14, 1e, 28 and 5, without leading zeros.
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "void Tuning::Apply_Ewi_Parameters()\n----------------------------------\nMessage pour EWI=\n"
            "f0,47,7f,6d,0,0,6,a,14,1e,28,5,7f,f7,\n"
            "Fin: void Tuning::Apply_Ewi_Parameters()\n----------------------------------\n255\n");

  // A setting above 255 keeps only its low byte: 300 is 12c in hexadecimal, so 2c is printed and
  // the neighbouring 14 is unaffected.
  t.breath_gain = 300;
  testing::internal::CaptureStdout();
  t.Apply_Ewi_Parameters();
  EXPECT_NE(testing::internal::GetCapturedStdout().find("f0,47,7f,6d,0,0,6,2c,14,"), std::string::npos);
}
