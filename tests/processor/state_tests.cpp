// The saved state of an instance: its format, a round trip of every setting and both lists, damaged
// states, today's five-attribute states, a load from another thread, and the host parameters it touches.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <thread>

#include "processor/instance_fixture.h"
#include "processor/manager.h"
#include "processor/pitch.h"
#include "state/parameters.h"
#include "state/state_attributes.h"
#include "support/saved_state.h"
#include "synth/edsyn.h"
#include "synth/midi.h"
#include "tuning/alert_recorder.h"
#include "tuning/STL.h"
#include "tuning/lirvane.h"
#include "tuning/tuning.h"

namespace juce {
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);  // JUCE's own, for hosts' loops
}

namespace {

// The keys in the order in which every state is written; an existing key is never renamed or retyped.
const char* const saved_keys = R"(
Tuning_s_MM_cx Tuning_s_MM_cy Tuning_s_MM_wx Tuning_s_MM_wy Tuning_s_EC_cx Tuning_s_EC_cy Tuning_s_EC_wx
Tuning_s_EC_wy Pitch_Display_Signal_cx Pitch_Display_Signal_cy Pitch_Display_Signal_wx
Pitch_Display_Signal_wy Pitch_Display_Correlation_cx Pitch_Display_Correlation_cy
Pitch_Display_Correlation_wx Pitch_Display_Correlation_wy Pitch_Display_FT_cx Pitch_Display_FT_cy
Pitch_Display_FT_wx Pitch_Display_FT_wy Pitch_Display_slider_pos_cx Pitch_Display_slider_pos_cy
Pitch_Display_slider_pos_wx Pitch_Display_slider_pos_wy Tunplot_Dessin_cx Tunplot_Dessin_cy
Tunplot_Dessin_wx Tunplot_Dessin_wy Netplot_Dessin_cx Netplot_Dessin_cy Netplot_Dessin_wx
Netplot_Dessin_wy Markov_Draw_plugins_cx Markov_Draw_plugins_cy Markov_Draw_plugins_wx
Markov_Draw_plugins_wy S_Tuning_L_temperaments_name S_Tuning_L_temperaments S_Manager_L_chords_name
S_Manager_L_chords Tuning_temperament Tuning_leader Tuning_i_dim Tuning_N_keys Tuning_Edit_Temperament
Tuning_name_temper Tuning_temperaments_file Tuning_E_n3 Tuning_E_n5 Tuning_E_n7 Tuning_E_n11
Tuning_E_n13 Tuning_freeze_mode Tuning_N_res Tuning_opt_select Tuning_ch_out_min Tuning_ch_out_max
Tuning_d_pitch Tuning_opt_adjust_pitch Tuning_adjust_pitch_dt Tuning_d_key Tuning_opt_adjust_key
Tuning_adjust_key_dt Tuning_opt_sustain Tuning_opt_pre_filter Tuning_hold Tuning_latency
Tuning_latency_mean Tuning_bite_midi_code Tuning_bite_value Tuning_breath_gain Tuning_bite_gain
Tuning_bite_ac_gain Tuning_bend_gain Tuning_key_delay Tuning_opt_transform_midi_out Tuning_verbose
Tuning_verbose_MM1 Tuning_verbose_MMpitch1 Tuning_verbose_MMtunplot Tuning_verbose_MMnetplot
Tuning_verbose_MMmusician Tuning_verbose_MMmanager Tuning_verbose_MMtuning Tuning_verbose_MMtuning1
Tuning_verbose_MMmidi Tuning_verbose_MMEC Tuning_verbose_MM2 Tuning_verbose_MM3 Tuning_verbose_MMms1
Tuning_verbose_MMms2 Tuning_opt_MM_filter Tuning_opt_scan_midicontrol Tuning_opt_trivial_midi_transmit
Tuning_opt_no_pitchbend Tuning_opt_STM_mode Tuning_opt_candidate Tuning_opt_force_change
Tuning_opt_avoid_same Tuning_shift_key_min Tuning_shift_key_max Tuning_best_reson Tuning_I_key_min
Tuning_I_key_max Tuning_opt_restrict_D Tuning_ch_in Tuning_col Tuning_opt_syn
Tuning_opt_external_connect Tuning_name_server_IP Tuning_id_input Tuning_id_output Tuning_opt_mute_EC
Lirvane_dis_Ln_min Lirvane_N_lead Lirvane_dis_tot Manager_warning_1 Manager_c_stab_shift
Manager_opt_ajust_pitch Manager_details Manager_chord Manager_chord_name Manager_opt_play_selected
Manager_chords_file Manager_vel_chord Manager_verbose Manager_verbose_mm Pitch_opt_detect_pitch
Pitch_opt_stabilise Pitch_opt_audio_to_midi Pitch_n_harmonics Pitch_opt_TF_log Pitch_fmin Pitch_fmax
Pitch_I0 Pitch_a_vel Pitch_seuil_C Pitch_r Pitch_opt_variable_steps Pitch_n_note_seuil
Pitch_n_blank_seuil Pitch_x_seuil Pitch_prec_pitch Pitch_opt_slide_flute Pitch_nom_fichier_USB Pitch_pos
Pitch_duree_min_coulisse Pitch_Dx1 Pitch_Dx2 Pitch_rate_cv Pitch_verbose Pitch_verbose2 Tunplot_o_min
Tunplot_o_max Tunplot_width_forest Tunplot_C_forest Tunplot_edit_forest Tunplot_opt_label_frac
Tunplot_opt_staff Tunplot_opt_display_ch_in Tunplot_coef Tunplot_width_equal Tunplot_width_temp
Tunplot_width_interv Tunplot_width_min Tunplot_opt_show_mouse Tunplot_opt_display_note_properties
Tunplot_verbose Netplot_o_min Netplot_o_max Netplot_opt_forest Netplot_C_forest Netplot_opt_smooth
Netplot_seuil_smooth Netplot_opt_grid Netplot_opt_show_pitch_shift Netplot_opt_show_audio_pitch_shift
Netplot_opt_perspective Netplot_x_pp Netplot_y_pp Netplot_z_pp Netplot_x_min Netplot_x_max Netplot_y_min
Netplot_y_max Netplot_z_min Netplot_z_max Netplot_coef Netplot_R2 Netplot_C2 Netplot_C_bg Netplot_C_l
Netplot_C_ps Netplot_C_ps2 Netplot_C_text Netplot_C_select Netplot_C_vs Netplot_C_vol Netplot_C_ann2
Netplot_C_ann3 Netplot_radius_oct Netplot_opt_show_mouse Netplot_verbose Markov_nom_fichier_markov
Markov_Dt1 Markov_date_decalage Markov_opt_tie Markov_opt_sus Markov_verbose Musician_verbose
EdSyn_choix_category EdSyn_choix_name EdSyn_choix_PC EdSyn_choix_volume EdSyn_choix_reverb
EdSyn_choix_chorus EdSyn_choix_sature Midi_choix_synthe Midi_choix_bank Midi_choix_category
Midi_choix_name Midi_choix_MSB Midi_choix_LSB Midi_choix_PC Midi_choix_volume Midi_choix_reverb
Midi_choix_chorus Midi_choix_sature Midi_choix_vibrato_rate Midi_choix_vibrato_depth
Midi_choix_vibrato_delay DynSyn_opt_dynsyn
)";

// Runs the messages already queued for JUCE's message thread, on the calling thread, and returns
// once the queue is empty: with true the dispatch call returns false instead of waiting. Tests
// that involve a second thread or host parameters call it before they check what such messages may
// change.
void Deliver() {
  while (juce::dispatchNextMessageOnSystemQueue(true)) {
  }
}

// The state as a host receives it, container included. MemoryBlock compares by size and content,
// so tests can compare two saves byte for byte.
juce::MemoryBlock Save(Processor& p) {
  juce::MemoryBlock block;
  p.getStateInformation(block);
  return block;
}

// Nothing is returned, as in the host's own call: a test learns whether the state was accepted
// from the settings, from an Alert_recorder or from Take_load_report.
void Load(Processor& p, const juce::MemoryBlock& block) {
  p.setStateInformation(block.getData(), int(block.getSize()));
}

// Cuts the text out of the container: 4 bytes of magic and 4 of length come before it and a zero
// byte after it, so 8 are skipped and 9 are not text. The block must hold at least those 9 bytes,
// since the unsigned subtraction would wrap for a shorter one.
std::string Xml_of(const juce::MemoryBlock& block) {
  return std::string(static_cast<const char*>(block.getData()) + 8, block.getSize() - 9);
}

// A value other than the default of each row, within its range; the playing's figures keep theirs.
void Set_non_default(Parameters& params) {
  // Goes by the attribute table rather than by a list of its own, so a setting added to the table
  // is changed here too.
  for (const State_attribute& row : State_attributes()) {
    const State_field field = row.field(params);
    // The lists have no single value to step; Add_temperament_and_chord extends them instead.
    if (!field.Exists() || row.type == Attribute_type::L || Read_from_the_playing(row.key)) continue;
    // The key is part of the text, so each text setting gets a different value and two that were
    // swapped by a save or load would show.
    if (field.s) {
      *field.s = std::string("x ") + row.key;
      continue;
    }
    // Whole-number rows move by 1, so the new value is still whole.
    double step = row.type == Attribute_type::D ? 0.25 : 1;
    // A double row whose range is narrower than 1 moves by an eighth of it: a range of 0 to 0.4
    // gives a step of 0.05, where 0.25 could leave the range in both directions.
    if (row.type == Attribute_type::D && row.max - row.min < 4 * step) step = (row.max - row.min) / 8;
    double v = row.default_number + step;
    // A default too close to the top goes down instead: in a double row from 0 to 1 with default
    // 1, 1.25 is out of range and 0.75 is taken.
    if (v > row.max) v = row.default_number - step;
    field.Set_number(v);
  }
}

// What an instance holds, copied out so that it can be compared after the instance has changed or
// with another instance. The settings are text in table order, so the same index means the same
// setting in two snapshots.
struct Snapshot {
  std::vector<std::string> values;
  std::vector<std::string> temperament_names, chord_names;
  std::vector<std::vector<std::vector<int>>> temperaments;
  std::string chords;
  bool operator==(const Snapshot& o) const {
    return values == o.values && temperament_names == o.temperament_names && chord_names == o.chord_names &&
           temperaments == o.temperaments && chords == o.chords;
  }
};

// Reads the GUI-side objects through the same table that Set_non_default writes through, then
// copies the lists. It changes nothing in the instance.
Snapshot Take(Processor& p) {
  Snapshot s;
  for (const State_attribute& row : State_attributes()) {
    const State_field field = row.field(*p.parameters);
    if (row.type == Attribute_type::L) continue;
    std::ostringstream os;
    // The key goes in front of the value so that a failed comparison says which setting differs.
    os << row.key << '=';
    // A floating-point value is printed with the stream's default six significant digits: two
    // values that agree that far count as equal here.
    if (field.s) os << *field.s; else os << field.Number();
    s.values.push_back(os.str());
  }
  s.temperament_names = p.tuning->L_temperaments_name;
  s.temperaments = p.tuning->L_temperaments;
  s.chord_names = p.manager->L_chords_name;
  // Chords are compared by what their stream operator prints, so a member of a note that it does
  // not print is not covered by a snapshot.
  std::ostringstream chords;
  for (const auto& chord : p.manager->L_chords) chords << chord;
  s.chords = chords.str();
  return s;
}

// Names and contents are separate lists matched by index, so each pair of pushes must stay
// together: a name without its table would make the saved lists disagree in length.
void Add_temperament_and_chord(Processor& p) {
  p.tuning->L_temperaments_name.push_back("Zarlino 3-7");
  // Twelve positions of three exponents each; a table with another number of positions is refused
  // on load, as the damaged states show.
  p.tuning->L_temperaments.push_back(std::vector<std::vector<int>>(12, std::vector<int>{1, -1, 0}));
  Note n;
  // Only these members are set; the others go into the state with the values a new Note has.
  n.ch_in = 3, n.key_in = 64, n.vel = 90, n.L_n = {0, 1};
  p.manager->L_chords_name.push_back("major third");
  p.manager->L_chords.push_back({n});
}

using State = Instance_test;

// Checks the container byte by byte first, then the attributes by name and order, then that the
// instance takes its own state back unchanged.
TEST_F(State, TheDefaultStateHoldsEveryKeyInOrderInTheBinaryContainer) {
  Processor p;
  const juce::MemoryBlock a = Save(p), b = Save(p);
  EXPECT_EQ(a, b) << "two saves of an unchanged instance";
  const auto* bytes = static_cast<const unsigned char*>(a.getData());
  ASSERT_GT(a.getSize(), 9u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes), 4), "VC2!");
  // The length counts the text alone, without the 8 bytes before it and the closing zero, and is
  // little-endian on any machine.
  EXPECT_EQ(juce::ByteOrder::littleEndianInt(bytes + 4), juce::uint32(a.getSize() - 9));
  EXPECT_EQ(bytes[a.getSize() - 1], 0);
  const auto xml = juce::parseXML(juce::String(Xml_of(a)));
  ASSERT_NE(xml, nullptr);
  EXPECT_EQ(xml->getTagName(), "Params");
  std::istringstream expected(saved_keys);
  std::string key;
  int i = 0;
  // Walks the expected keys and the attributes side by side. The assertion inside stops the walk
  // when the state has too few attributes; surplus ones are caught by the count after the loop.
  for (; expected >> key; ++i) {
    ASSERT_LT(i, xml->getNumAttributes());
    EXPECT_EQ(xml->getAttributeName(i).toStdString(), key) << i;
  }
  // The first count checks the list above and the second the saved state, so a new key needs its
  // place in the list and both numbers raised.
  EXPECT_EQ(i, 232);
  EXPECT_EQ(xml->getNumAttributes(), 232);
  EXPECT_FALSE(xml->hasAttribute("Manager_password")) << "the access code never goes into a project";
  // The lists contain line breaks in their own text, so this holds only while those are written as
  // character references.
  EXPECT_EQ(Xml_of(a).find('\n'), std::string::npos) << "one line";
  Alert_recorder alerts;
  Load(p, a);
  EXPECT_TRUE(alerts.shown().empty()) << "its own state loads without a fault";
  EXPECT_EQ(Save(p), a);
}

// Fills one instance with values off their defaults, saves it, loads the bytes into a second
// instance and compares the two. The second starts from its defaults, so a setting that is lost on
// the way keeps its default and differs.
TEST_F(State, EverySettingAndBothListsComeBack) {
  Processor a;
  Set_non_default(*a.parameters);
  Add_temperament_and_chord(a);
  // Replaces the value Set_non_default gave with the index of the table just added, so it must
  // follow the push. It also makes the load depend on the list: the index is valid only if the
  // longer list comes back too.
  a.tuning->temperament = int(a.tuning->L_temperaments.size()) - 1;
  // Characters that have a meaning in XML, and a line break, inside an ordinary text setting: each
  // has to be escaped on saving and restored exactly.
  a.tuning->name_temper = "quote \" amp & lt < gt > line\nend";
  // An opaque black has its top bit set and so is negative as an int: 0xff000000 is 4278190080,
  // and less 2^32 that gives -16777216, the number looked for in the text below.
  a.tuning->col = int(0xff000000);
  a.manager->password = "secret";
  Snapshot before = Take(a);
  const juce::MemoryBlock saved = Save(a);
  EXPECT_EQ(Xml_of(saved).find("secret"), std::string::npos);
  EXPECT_NE(Xml_of(saved).find("Tuning_col=\"-16777216\""), std::string::npos);
  EXPECT_NE(Xml_of(saved).find("Zarlino_3-7"), std::string::npos);
  a.releaseResources();

  Processor b;
  // Taken before the load, to show at the end that the load really changed the instance.
  const Snapshot fresh = Take(b);
  b.manager->password = "kept";
  Load(b, saved);
  Snapshot after = Take(b);
  EXPECT_EQ(b.manager->password, "kept") << "the access code is never read";
  EXPECT_EQ(b.tuning->L_temperaments_name.back(), "Zarlino_3-7") << "blanks come back as underscores";
  // The expected names get the same change that saving makes, in all entries and not just the
  // added ones. Text settings are not touched here: their blanks must come back as blanks.
  for (auto* names : {&before.temperament_names, &before.chord_names})
    for (std::string& name : *names) std::replace(name.begin(), name.end(), ' ', '_');
  // Compared one by one, so that a failure names the setting instead of only reporting two unequal
  // snapshots.
  for (std::size_t i = 0; i < before.values.size(); ++i) EXPECT_EQ(after.values[i], before.values[i]);
  EXPECT_EQ(after.temperament_names, before.temperament_names);
  EXPECT_EQ(after.temperaments, before.temperaments);
  EXPECT_EQ(after.chord_names, before.chord_names);
  EXPECT_EQ(after.chords, before.chords);
  EXPECT_FALSE(after == fresh);
  EXPECT_EQ(b.tuning->col, int(0xff000000));
  // Holds although the names changed on the way, because the first save already wrote the
  // underscores.
  EXPECT_EQ(Save(b), saved) << "save, load, save is stable";
}

TEST_F(State, TodaysFiveAttributeStatesStillLoad) {
  Processor p;
  const Snapshot fresh = Take(p);
  const auto names = p.tuning->L_temperaments_name;
  Load(p, State_blob("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <Params Tuning_leader=\"0\" Tuning_i_dim=\"2\" "
               "Tuning_N_keys=\"1\" EdSyn_choix_PC=\"50\" Midi_choix_PC=\"12\"/>"));
  EXPECT_EQ(p.tuning->leader, 0);
  EXPECT_EQ(p.tuning->i_dim, 2);
  EXPECT_EQ(p.tuning->N_keys, 1);
  EXPECT_EQ(p.edsyn->choix_PC, 50);
  EXPECT_EQ(p.midi->choix_PC, 12);
  EXPECT_EQ(p.tuning->L_temperaments_name, names) << "a state without lists keeps them";
  // Host parameters are addressed by index: 1 is Tuning_i_dim and 3 is EdSyn_choix_PC. The order
  // is part of what these tests rely on.
  EXPECT_EQ(p.parameters->Host_value(3), 50) << "the load pushes the host parameters it differs from";
  EXPECT_EQ(p.parameters->Host_value(1), 2);
}

// The states kept as files beside the tests: this version's default state, its rich state (every setting
// off its default, a temperament and a chord more, as Set_non_default makes it) and the five-attribute
// state of earlier versions. Every edition loads each without a message and saves the first two as they
// are: a state moves between editions, and the host tests hand the rich one to the built bundles.
TEST_F(State, EveryEditionLoadsTheKeptStatesAndSavesThemAsTheyAre) {
  const juce::File folder(LIRVANE_STATE_FIXTURES);
  // A kept state that this version saves otherwise is written, as NAME.new in the test's working folder,
  // to be looked at (and kept in place of the old one when the change is meant).
  auto expect_kept = [&](const char* name, const std::string& saved) {
    // The kept files hold the bare XML, without the binary container; State_blob adds it for
    // loading and Xml_of removes it for comparing.
    const std::string kept = folder.getChildFile(name).loadFileAsString().toStdString();
    const juce::File written = juce::File::getCurrentWorkingDirectory().getChildFile(juce::String(name) + ".new");
    // Written only on a difference, so a passing run leaves no new file behind.
    if (saved != kept) written.replaceWithText(saved);
    EXPECT_EQ(saved, kept) << name << " differs from this version's save: see " << written.getFullPathName();
  };
  const struct {
    const char* name;
    // False for the five-attribute state: a save writes the full set of keys, so it cannot give
    // that short text back.
    bool saved_as_is;
  } kept[] = {{"default.xml", true}, {"rich.xml", true}, {"five_attributes.xml", false}};
  for (const auto& k : kept) {
    const std::string text = folder.getChildFile(k.name).loadFileAsString().toStdString();
    ASSERT_FALSE(text.empty()) << k.name;
    // Declared before the instance and so destroyed after it: a message shown while the instance
    // is made, loaded or destroyed still goes to the recorder.
    Alert_recorder alerts;
    Processor p;
    Load(p, State_blob(text));
    EXPECT_TRUE(alerts.shown().empty()) << k.name << ": " << (alerts.shown().empty() ? "" : alerts.shown()[0].message);
    if (k.saved_as_is) expect_kept(k.name, Xml_of(Save(p)));
  }
  // The loop above shows that a kept state survives a load and a save; this part builds both
  // states from nothing, so a changed default or a new key shows as well.
  Processor a;
  expect_kept("default.xml", Xml_of(Save(a)));
  // The rich file depends on exactly these two steps: a change in either helper changes the
  // expected text and needs a new file.
  Set_non_default(*a.parameters);
  Add_temperament_and_chord(a);
  expect_kept("rich.xml", Xml_of(Save(a)));
}

#ifdef LIRVANE_FUZZ_SEEDS
// The fuzz target's seed with both lists loads whole.
TEST_F(State, TheListsSeedLoadsBothLists) {
  juce::MemoryBlock seed;
  ASSERT_TRUE(juce::File(LIRVANE_FUZZ_SEEDS "/state/lists").loadFileAsData(seed));
  Alert_recorder alerts;
  Processor p;
  Load(p, seed);
  EXPECT_TRUE(alerts.shown().empty()) << (alerts.shown().empty() ? "" : alerts.shown()[0].message);
  // The built-in entry counts as entry 0, so the seed's own temperament is entry 1, which the
  // selected index below points to.
  EXPECT_EQ(p.tuning->L_temperaments_name, (std::vector<std::string>{"Adaptative", "Zarlino_3-7"}));
  EXPECT_EQ(p.tuning->L_temperaments.size(), 2u);
  EXPECT_EQ(p.tuning->temperament, 1);
  ASSERT_EQ(p.manager->L_chords.size(), 1u);
  ASSERT_EQ(p.manager->L_chords[0].size(), 1u);
  EXPECT_EQ(p.manager->L_chords[0][0].key_in, 64);
  EXPECT_EQ(p.manager->L_chords[0][0].L_n, (std::vector<int>{0, 1}));
}
// What the state fuzz target keeps and starts from, loaded into a real instance: nothing ends outside its
// range or its list limits, and a save, a load and a save again give the same state.
TEST_F(State, EveryKeptFuzzInputLoadsWithinRangeAndSavesStably) {
  // Counts the files really loaded, for the check at the end.
  int inputs = 0;
  for (const char* folder : {LIRVANE_FUZZ_SEEDS "/state", LIRVANE_FUZZ_REGRESSIONS "/state"})
    for (const auto& file : juce::File(folder).findChildFiles(juce::File::findFiles, false)) {
      juce::MemoryBlock bytes;
      ASSERT_TRUE(file.loadFileAsData(bytes));
      Alert_recorder alerts;
      Processor p;
      Load(p, bytes);
      for (const State_attribute& row : State_attributes()) {
        const State_field field = row.field(*p.parameters);
        // Text settings have no range, and rows without a field have nothing to read.
        if (!field.Exists() || field.s) continue;
        // Both comparisons are false for a NaN, so a non-finite value that got through fails here
        // as well.
        EXPECT_TRUE(field.Number() >= row.min && field.Number() <= row.max) << file.getFileName() << " " << row.key;
      }
      EXPECT_LE(p.tuning->L_temperaments.size(), 1000u);
      // The limit alone is not enough: names and tables are matched by index, so their lengths
      // must agree whatever the input held.
      EXPECT_EQ(p.tuning->L_temperaments.size(), p.tuning->L_temperaments_name.size());
      EXPECT_LE(p.manager->L_chords.size(), 1000u);
      EXPECT_EQ(p.manager->L_chords.size(), p.manager->L_chords_name.size());
      const juce::MemoryBlock saved = Save(p);
      // A second, new instance, so that the repeated save can hold only what came through the
      // saved bytes and not something left in the first.
      Processor q;
      Load(q, saved);
      EXPECT_EQ(Save(q), saved) << file.getFileName() << ": save, load, save";
      ++inputs;
    }
  // A missing or empty folder would let the loop pass without checking anything.
  EXPECT_GE(inputs, 10);
}

#endif

// Each row: the attribute text, whether the state loads at all, and a word the message must hold.
TEST_F(State, DamagedStatesAreRefusedOrLoadedWithTheirFaultsNamed) {
  // A good container with one byte of its magic changed, so that the header is the only reason to
  // refuse it.
  juce::MemoryBlock bad_header = State_blob("<Params Tuning_i_dim=\"1\"/>");
  static_cast<char*>(bad_header.getData())[0] = 'X';
  // Supplies two valid names, so a fault in these cases lies in the tables given as body.
  auto temperaments = [](const std::string& body) {
    return "S_Tuning_L_temperaments_name=\"vector&lt;int&gt;, size=2&#10;a&#10;b&#10;\" S_Tuning_L_temperaments=\"" +
           body + "\"";
  };
  // A full table with one exponent in each of its 12 positions; the next one is a position short.
  std::string twelve;
  for (int i = 0; i < 12; ++i) twelve += "vector&lt;int&gt;, size=1&#10;1&#10;";
  std::string eleven;
  for (int i = 0; i < 11; ++i) eleven += "vector&lt;int&gt;, size=1&#10;1&#10;";
  // 100000 opening tags with none closed: a parser that recursed once per tag without a limit
  // could run out of stack.
  std::string deep;
  for (int i = 0; i < 100000; ++i) deep += "<a>";
  // Three outcomes are told apart: refused as a whole without a message, loaded without a message,
  // and loaded with a message while the faulty part is left out. The 8-byte block is one short of
  // the smallest container, which needs 8 bytes of header and the closing zero.
  struct Case {
    const char* name;
    juce::MemoryBlock blob;
    bool loads;
    const char* message;  // empty: no message
  } cases[] = {
      {"8 bytes", juce::MemoryBlock("VC2!\x01\0\0\0", 8), false, ""},
      {"bad header", bad_header, false, ""},
      {"other root", State_blob("<Foo Tuning_i_dim=\"1\"/>"), false, ""},
      {"root in capitals", State_blob("<PARAMS Tuning_i_dim=\"1\"/>"), true, ""},
      {"cut tag", State_blob("<Params Tuning_i_dim=\"1\""), false, ""},
      {"deep nesting", State_blob("<Params>" + deep), false, ""},
      {"2 names for 3 tables", State_blob("<Params S_Tuning_L_temperaments_name=\"vector&lt;int&gt;, size=2&#10;a&#10;b&#10;\" "
                                    "S_Tuning_L_temperaments=\"vector&lt;int&gt;, size=3&#10;vector&lt;int&gt;, size=0&#10;&#10;" +
                                    twelve + "&#10;" + twelve + "&#10;\"/>"),
       true, "names"},
      {"huge count", State_blob("<Params " + temperaments("vector&lt;int&gt;, size=2000000000&#10;") + "/>"), true, "1000"},
      {"11 positions", State_blob("<Params " + temperaments("vector&lt;int&gt;, size=2&#10;vector&lt;int&gt;, size=0&#10;&#10;" + eleven +
                                                      "&#10;") + "/>"), true, "12"},
      {"a position in entry 0", State_blob("<Params " + temperaments("vector&lt;int&gt;, size=2&#10;" + twelve + "&#10;" + twelve +
                                                               "&#10;") + "/>"), true, "entry 0"},
      {"exponent 10^9", State_blob("<Params " + temperaments("vector&lt;int&gt;, size=2&#10;vector&lt;int&gt;, size=0&#10;&#10;"
                                                       "vector&lt;int&gt;, size=12&#10;vector&lt;int&gt;, size=1&#10;1000000000&#10;" +
                                                       eleven + "&#10;") + "/>"), true, "1000"},
      {"channel 16", State_blob("<Params S_Manager_L_chords_name=\"vector&lt;int&gt;, size=1&#10;c&#10;\" S_Manager_L_chords=\""
                          "vector&lt;int&gt;, size=1&#10;size=1&#10;ch_in=16 key_in=60 vel=1 pitch_in=-1 key_n=60 pitch_n=60 "
                          "L_n= size=0 dis=0 ch_out=0 key_out=60 pitch_out=60 lead=1 col=0&#10;\"/>"), true, "chord"},
      {"size=0", State_blob("<Params " + temperaments("vector&lt;int&gt;, size=0&#10;") + "/>"), true, "1000"},
      {"Pitch_fmin nan", State_blob("<Params Pitch_fmin=\"nan\" Tuning_i_dim=\"99\"/>"), true, "Pitch_fmin"},
  };
  for (const Case& c : cases) {
    Alert_recorder alerts;
    Processor p;
    const auto names = p.tuning->L_temperaments_name;
    const auto chords = p.manager->L_chords_name;
    // Neither this nor the 300 below is a default. A refused state leaves both alone, while one
    // that loads replaces them, by its own value or by the default, so the two outcomes can be
    // told apart.
    p.tuning->i_dim = 3;
    p.pitch->fmin = 300;
    Load(p, c.blob);
    if (!c.loads) {
      EXPECT_EQ(p.tuning->i_dim, 3) << c.name;
      EXPECT_EQ(p.pitch->fmin, 300) << c.name;
    } else {
      EXPECT_NE(p.tuning->i_dim, 3) << c.name << ": loaded, the absent key takes its default";
    }
    // Holds for the cases that load too: a list with a fault is dropped whole, names included,
    // while the other settings of the same state are still taken.
    EXPECT_EQ(p.tuning->L_temperaments_name, names) << c.name << ": a refused list stays as it was";
    EXPECT_EQ(p.manager->L_chords_name, chords) << c.name;
    EXPECT_TRUE(alerts.shown().empty()) << c.name << ": a host's restore opens no box";
    // Taking the report also empties it, so it is kept here for the checks that follow.
    const std::string report = p.parameters->Take_load_report();
    if (*c.message == 0) {
      EXPECT_EQ(report, "") << c.name;
    } else {
      EXPECT_NE(report.find(c.message), std::string::npos) << c.name << ": " << report;
      EXPECT_EQ(p.parameters->Take_load_report(), "") << c.name << ": the panel shows it once";
    }
    if (std::string(c.name) == "Pitch_fmin nan") {
      EXPECT_EQ(p.pitch->fmin, 260) << "a non-finite double takes its default";
      // The state asked for 99 and the range of this setting ends at 5.
      EXPECT_EQ(p.tuning->i_dim, 5) << "clamped into its range";
    }
  }
}

// A host may restore on any thread: the state holds once the call returns, the audio side included.
TEST_F(State, ALoadFromAnotherThreadHoldsWhenTheCallReturns) {
  Processor p;
  const juce::MemoryBlock state = State_blob("<Params Tuning_i_dim=\"1\" EdSyn_choix_PC=\"33\"/>");
  std::thread host([&] { Load(p, state); });
  // No Deliver follows before the checks, so they cannot pass thanks to a message that the load
  // left in the queue.
  host.join();
  EXPECT_EQ(p.tuning->i_dim, 1);
  EXPECT_EQ(p.edsyn->choix_PC, 33);
  EXPECT_EQ(p.tuning1->i_dim, 1) << "the audio side plays it from the next block";
  EXPECT_EQ(p.parameters->Host_value(3), 33) << "the host's parameter";
}

// The host's change of a parameter after a load is newer than the load; a change before it gives way.
TEST_F(State, AHostChangeAfterALoadFromAnotherThreadIsNeverUndoneByIt) {
  // Runs both orders with the same values: the change to 74 before the load must end at 33, and
  // the change after it must stay 74.
  for (const bool after : {false, true}) {
    Processor p;
    auto* param = p.parameters->host_parameters[3];  // EdSyn_choix_PC
    const juce::MemoryBlock state = State_blob("<Params Tuning_i_dim=\"1\" EdSyn_choix_PC=\"33\"/>");
    // Host parameters take a value from 0 to 1, so the program number is converted first.
    if (!after) param->setValueNotifyingHost(param->convertTo0to1(74.0f));
    std::thread host([&] { Load(p, state); });
    host.join();
    // Made after the load has returned but before the queue is run: anything the load posted is
    // handled later than this change and must not put 33 back.
    if (after) param->setValueNotifyingHost(param->convertTo0to1(74.0f));
    Deliver();
    const int program = after ? 74 : 33;
    EXPECT_EQ(p.edsyn->choix_PC, program) << after;
    EXPECT_EQ(p.parameters->Host_value(3), program) << after << ": the host's parameter";
    EXPECT_EQ(p.tuning->i_dim, 1) << after << ": the rest of the load";
  }
}

// The lattice is shared by every instance: B loading a state with its own lattice figures, which its
// push carries to the audio side, leaves A's sounding chord where it is.
TEST_F(State, ALoadInOneInstanceLeavesAnothersSoundingChordAlone) {
  Processor a, b;
  // The synthesizer is switched off on the GUI side and the audio side directly, so the setting
  // holds from the first block without waiting for an exchange.
  for (Processor* p : {&a, &b}) {
    p->setRateAndBufferSizeDetails(48000.0, 64);
    p->tuning->opt_syn = p->tuning1->opt_syn = 0;
  }
  // Runs one block of 64 samples with the given messages at its start. The buffer holds the output
  // after the call, and the pitch bends in it are counted: a bend is how a sounding note would be
  // moved.
  auto block = [](Processor& p, std::vector<std::vector<unsigned char>> in) {
    juce::AudioBuffer<float> audio(2, 64);
    audio.clear();
    juce::MidiBuffer midi;
    for (const auto& m : in) midi.addEvent(m.data(), int(m.size()), 0);
    p.processBlock(audio, midi);
    int bends = 0;
    for (const auto e : midi) bends += (e.data[0] & 0xF0) == 0xE0 ? 1 : 0;
    return bends;
  };
  EXPECT_GT(block(a, {{0x90, 62, 100}, {0x90, 66, 100}, {0x90, 69, 100}}), 0) << "the chord is tuned";
  // Empty blocks let whatever still follows the chord go out before the figures are taken as the
  // baseline.
  for (int i = 0; i < 4; ++i) block(a, {});
  std::vector<int> reference;
  double x_ref = 0, dis = 0;
  std::size_t sounding = 0;
  // Copies the shared lattice's figures under its mutex, so they belong to one moment. It
  // overwrites the variables above on each call.
  auto take = [&] {
    std::lock_guard<std::mutex> lock(mtx_lirvane);
    reference = lirvane1->Ln_min, x_ref = lirvane1->X_ref, dis = lirvane1->dis_Ln_min;
    sounding = lirvane1->L_notes.size();
  };
  take();
  // Without this difference the test could pass by accident: a load that reset the shared
  // reference to a fresh one would change nothing.
  EXPECT_NE(reference, b.lattice->Ln_min) << "the chord has moved the reference away from a fresh instance's";
  // The tuple holds copies, so the second call of take does not alter it.
  const auto before = std::make_tuple(reference, x_ref, dis, sounding);
  Load(b, State_blob("<Params Lirvane_dis_Ln_min=\"5\"/>"));
  Deliver();
  // B's block comes first in each round, so that what its load brought to the audio side has been
  // handled before A's block is checked for bends.
  for (int i = 0; i < 4; ++i) {
    block(b, {});
    EXPECT_EQ(block(a, {}), 0) << "no bend moves A's sounding notes";
  }
  take();
  // Exact equality, doubles included: the figures must be untouched, not merely recomputed to
  // nearly the same.
  EXPECT_EQ(std::make_tuple(reference, x_ref, dis, sounding), before);
}

// Each thread sets its own parameter, and neither change may overwrite the other with an older
// value.
TEST_F(State, TwoHostParametersSetAtOnceFromTwoThreadsBothLand) {
  Processor p;
  auto set = [&](int index, int value) {
    auto* param = p.parameters->host_parameters[index];
    param->setValueNotifyingHost(param->convertTo0to1(float(value)));
  };
  for (int round = 0; round < 20; ++round) {
    // Even rounds set 2 and 1, odd rounds 1 and 3: both values change from one round to the next,
    // so a lost change leaves the previous round's value and fails.
    const int dim = round % 2 ? 1 : 2, keys = round % 2 ? 3 : 1;
    std::thread t1([&] { set(1, dim); }), t2([&] { set(2, keys); });
    t1.join();
    t2.join();
    Deliver();
    ASSERT_EQ(p.tuning->i_dim, dim) << round;
    ASSERT_EQ(p.tuning->N_keys, keys) << round;
  }
  // The audio-side copy is read under its mutex. The last round is number 19, an odd one, which is
  // why 1 is expected.
  std::lock_guard<std::mutex> lock(p.mtx_tuning1);
  EXPECT_EQ(p.tuning1->i_dim, 1) << "the audio side follows with no editor";
}

}  // namespace
