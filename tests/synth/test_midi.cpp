// The external-synthesizer control: the choice of synthesizer, the cascade over its tone list, the
// messages queued for the MIDI output and the pitch-bend range calibration.
#include <gtest/gtest.h>

#include "recording_hub.h"
#include "synth/midi.h"

namespace {

using Strings = std::vector<std::string>;

const std::vector<std::pair<int, int>> midi_controllers = {{7, 80}, {91, 100}, {93, 127}, {92, 0},
                                                           {76, 0}, {77, 0},   {78, 0}};

Midi_list_t Take(Midi& m) {
  Midi_list_t out;
  std::lock_guard<std::mutex> lock(m.mtx_L_midi_messages);
  out.swap(m.L_midi_messages);
  return out;
}

}  // namespace

TEST(Midi, ChoosingFp7StartsAtVintageEP) {
  Recording_hub hub;
  Midi m;
  m.p_com = Recording_hub::Fake_com();
  m.choix_synthe = 2;
  m.af_choix_synthe();
  EXPECT_EQ(m.Lbank, Strings{"--"});
  // "Organ" and "STRINGS/PAD" are missing from the gathered FP-7F list.
  EXPECT_EQ(m.Lcategory, (Strings{"E.Piano", "Guitar/Bass", "PIANO", "Voice/Others"}));
  EXPECT_EQ(m.Lnames, Strings{"Vintage EP"});
  EXPECT_EQ(std::make_tuple(m.choix_MSB, m.choix_LSB, m.choix_PC), std::make_tuple(0, 67, 5));
  EXPECT_EQ(Take(m), Expected_selection(0, 67, 5, midi_controllers));
  EXPECT_EQ(Recording_hub::Log(), (Strings{"enable", "Midi_choix_bank", "Midi_choix_category", "Midi_choix_name",
                                           "Midi_choix_MSB", "Midi_choix_LSB", "Midi_choix_PC"}));
}

TEST(Midi, ChoosingIntegra7StartsAtFullGrand1) {
  Midi m;
  m.choix_synthe = 3;
  m.choix_bank = 4, m.choix_category = 7, m.choix_name = 2;  // a stored choice is replaced
  m.af_choix_synthe();
  EXPECT_EQ(m.Lbank.size(), 15u);
  EXPECT_EQ(m.Lbank[0], "Super Natural");
  EXPECT_EQ(m.Lcategory[0], "Ac.Piano");
  EXPECT_EQ(m.Lnames[m.choix_name], "Full Grand 1");
  EXPECT_EQ(Take(m), Expected_selection(89, 64, 1, midi_controllers));

  m.choix_bank = 11;  // "SRX-10 (Big Brass Ensemble)": its only category is "Brass"
  m.choix_category = 5;
  m.af_choix_bank();
  EXPECT_EQ(m.Lcategory, Strings{"Brass"});
  EXPECT_EQ(m.choix_category, 0);
  EXPECT_EQ(m.choix_name, 0);
  EXPECT_EQ(std::make_tuple(m.choix_MSB, m.choix_LSB), std::make_tuple(93, 23));
}

// A name shared by two rows always selects the first; a search by numbers may land on the second and
// then resolves, through the name, to the first.
TEST(Midi, DuplicatesResolveToTheFirstRow) {
  Midi m;
  m.choix_synthe = 2;
  m.af_choix_synthe();
  Take(m);
  m.choix_MSB = 121, m.choix_LSB = 0, m.choix_PC = 66;
  m.af_choix_PC();
  EXPECT_EQ(m.Lcategory[m.choix_category], "Voice/Others");
  EXPECT_EQ(m.Lnames[m.choix_name], "Alto Sax");
  EXPECT_EQ(std::count(m.Lnames.begin(), m.Lnames.end(), "Alto Sax"), 1);
  EXPECT_EQ(std::make_tuple(m.choix_MSB, m.choix_LSB, m.choix_PC), std::make_tuple(0, 67, 66));
  EXPECT_EQ(Take(m), Expected_selection(0, 67, 66, midi_controllers));
}

TEST(Midi, Integra7SearchByNumbersFindsWoodblock) {
  Midi m;
  m.choix_synthe = 3;
  m.choix_MSB = 121, m.choix_LSB = 0, m.choix_PC = 116;
  m.af_choix_PC();  // lists still at "--": the search builds them
  EXPECT_EQ(m.Lbank[m.choix_bank], "PCM");
  EXPECT_EQ(m.Lcategory[m.choix_category], "Percussion");
  EXPECT_EQ(m.Lnames[m.choix_name], "Woodblock");
  EXPECT_EQ(Take(m), Expected_selection(121, 0, 116, midi_controllers));
}

TEST(Midi, NoneDisablesAndKeepsTheChoice) {
  Recording_hub hub;
  Midi m;
  m.p_com = Recording_hub::Fake_com();
  m.choix_synthe = 1;
  m.af_choix_synthe();
  m.choix_category = 2;  // "Piano"
  m.af_choix_category();
  Take(m);
  const Strings categories = m.Lcategory, names = m.Lnames;

  Recording_hub::Log().clear();
  for (int none : {0, 7}) {  // "none", and a stored choice this version does not know
    m.choix_synthe = none;
    m.af_choix_synthe();
    m.af_choix_bank();
    m.af_choix_category();
    m.af_choix_name();
    m.choix_PC = 9;
    m.af_choix_PC();
    m.choix_PC = 1;
    m.Selection_instrument_to_Lbank();
  }
  EXPECT_EQ(Recording_hub::Log(), (Strings{"disable", "disable"}));
  EXPECT_TRUE(m.L_midi_messages.empty());
  EXPECT_EQ(m.Lcategory, categories);
  EXPECT_EQ(m.Lnames, names);
  EXPECT_EQ(std::make_tuple(m.choix_category, m.choix_name, m.choix_PC), std::make_tuple(2, 0, 1));

  m.choix_synthe = 1;  // back: restart at the first instrument
  m.af_choix_synthe();
  EXPECT_EQ(m.Lnames[m.choix_name], "Flute");
  EXPECT_EQ(Take(m), Expected_selection(0, 0, 74, midi_controllers));
}

TEST(Midi, CalibratePitchBendQueuesRegisteredParameterZero) {
  Midi m;  // works with "none" too
  m.Control_Change(0, 7, 80);
  m.Calibrate_pitch_bend();
  Midi_list_t want = {{0xB0, 7, 80}};
  for (int ch = 0; ch < 16; ++ch) {
    const unsigned char status = static_cast<unsigned char>(0xB0 + ch);
    want.insert(want.end(), {{status, 101, 0}, {status, 100, 0}, {status, 6, 2}, {status, 38, 0}});
  }
  EXPECT_EQ(Take(m), want);
}

TEST(Midi, PitchBendRangeControllersPassTheTreatment) {
  for (int n = 0; n < 128; ++n)
    EXPECT_EQ(Midi::Is_pitch_bend_range_controller(n), n == 101 || n == 100 || n == 6 || n == 38) << n;
}

TEST(Midi, TracesNameTheClass) {
  Midi m;
  m.choix_synthe = 1;
  m.af_choix_synthe();
  Take(m);
  m.verbose = 1;
  testing::internal::CaptureStdout();
  m.af_choix_bank();
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out.rfind(" Midi::af_choix_bank()\nMidi::Selection_instrument_bank_to_Lcategory()\n", 0), 0u) << out;
  const std::string tail = "fin de  Midi::af_choix_name()\nend of  Midi::af_choix_category()\nend of  Midi::af_choix_bank()\n";
  ASSERT_GE(out.size(), tail.size());
  EXPECT_EQ(out.substr(out.size() - tail.size()), tail);

  m.verbose = 0;
  testing::internal::CaptureStdout();
  m.af_choix_PC();
  m.Calibrate_pitch_bend();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}
