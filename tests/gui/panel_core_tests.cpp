// The panel core through the harness, in each edition: the editor and its hub, the heartbeat, the
// refreshes from the model, the set-from-data rules and the small widgets.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <map>
#include <thread>

#include "composer/markov.h"
#include "display/netplot.h"
#include "display/tunplot.h"
#include "gui/alert_box.h"
#include "gui/model_text.h"
#include "gui/set_from_data.h"
#include "gui/widgets.h"
#include "panel_harness.h"
#include "processor/manager.h"
#include "processor/pitch.h"
#include "state/parameters.h"
#include "support/saved_state.h"
#include "synth/edsyn.h"
#include "synth/midi.h"
#include "tuning/tuning.h"

namespace {

using Panel = Panel_test;

// Tells the edition at run time by the plug-in's name, so the same tests can expect different
// results in each edition.
bool Is_DovoZO(const Processor& p) { return p.getName() == "Lirvane_DovoZO"; }

// The calibration's controllers (bend range) among a block's MIDI out.
int Calibration_messages(const Midi_list& out) {
  // The size is tested before the bytes are read. The mask drops the channel, so 0xB0 to 0xBF all
  // count, and the second byte is the controller's number.
  int n = 0;
  for (const Midi_message& m : out)
    if (m.size() == 3 && (m[0] & 0xF0) == 0xB0 && Midi::Is_pitch_bend_range_controller(m[1])) ++n;
  return n;
}

// A saved state with the given attributes over the defaults.
juce::MemoryBlock State(std::initializer_list<std::pair<const char*, int>> attributes) {
  // Only the given attributes are written. The block has JUCE's binary form of XML, the one that
  // getXmlFromBinary reads back.
  juce::XmlElement xml("Params");
  for (const auto& [key, value] : attributes) xml.setAttribute(key, value);
  juce::MemoryBlock block;
  juce::AudioProcessor::copyXmlToBinary(xml, block);
  return block;
}

// Sets a parameter as a host's automation does: the plain value becomes the parameter's 0 to 1
// form and the listeners are told. Index 3, used below, is the synthesizer's program.
void Set_host_parameter(Processor& p, int index, int value) {
  auto* param = p.parameters->host_parameters[index];
  param->setValueNotifyingHost(param->convertTo0to1(float(value)));
}

// ---- Editor and hub

TEST_F(Panel, EditorGivenAnySizeEndsAt1024By790AndDrawsItsBackground) {
  EXPECT_EQ(editor->getWidth(), 1024);
  EXPECT_EQ(editor->getHeight(), 790);
  // The width is read right after the call, with no message delivered in between, so the editor
  // must put its size back inside setSize itself.
  editor->setSize(300, 200);
  EXPECT_EQ(editor->getWidth(), 1024);
  EXPECT_EQ(hub().page[0]->getBounds(), juce::Rectangle<int>(0, 0, 1024, 790));
  const juce::File png = Picture("editor");
  const juce::Image image = juce::ImageFileFormat::loadFrom(png);
  ASSERT_TRUE(image.isValid());
  // Between the two plot canvases and above the tabs: the editor's own background.
  EXPECT_EQ(image.getPixelAt(518, 465), editor->getLookAndFeel().findColour(juce::ResizableWindow::backgroundColourId));
}

// The tooltip window is a shared resource with a count of its users. The two editors belong to two
// different processors, so the sharing goes across instances.
TEST_F(Panel, TwoEditorsShareOneTooltipWindowWhichGoesWithTheLast) {
  auto& mine = static_cast<Editor&>(*editor);
  auto other = std::make_unique<Processor>();
  std::unique_ptr<juce::AudioProcessorEditor> second(other->createEditor());
  auto& theirs = static_cast<Editor&>(*second);
  // The first star reaches the shared pointer and the second the window itself, so two window
  // addresses are compared.
  EXPECT_EQ(&**mine.tooltip, &**theirs.tooltip);
  EXPECT_EQ(mine.tooltip->getReferenceCount(), 2);
  // The editor goes before its processor, as JUCE requires.
  second.reset();
  EXPECT_EQ(mine.tooltip->getReferenceCount(), 1);
  other.reset();
}

// Each model object has its own pointer to the hub, through which it reaches the controls. Closing
// must set them to null, or an object would go on using a deleted hub.
TEST_F(Panel, TheHubPointsEveryModelObjectBackAndClosingClearsThem) {
  Com* c = p->p_com;
  EXPECT_EQ(p->tuning->p_com, c);
  EXPECT_EQ(p->tunplot->p_com, c);
  EXPECT_EQ(p->netplot->p_com, c);
  EXPECT_EQ(p->markov->p_com, c);
  EXPECT_EQ(p->musician->p_com, c);
  EXPECT_EQ(p->parameters->p_com, c);
  EXPECT_FALSE(hub().Heartbeat_running()) << "the harness runs the ticks";
  Close();
  EXPECT_EQ(p->p_com, nullptr);
  for (Com* q : {p->tuning->p_com, p->lattice->p_com, p->manager->p_com, p->pitch->p_com, p->tunplot->p_com,
                 p->netplot->p_com, p->markov->p_com, p->musician->p_com, p->edsyn->p_com, p->midi->p_com})
    EXPECT_EQ(q, nullptr);
}

// The two ways in differ. A host parameter arrives by a message, hence the Deliver before the
// check, while a state load has changed both the GUI's tuning and the audio side's tuning1 by the
// time the call returns.
TEST_F(Panel, ClosedTheAutomationAndAStateLoadChangeOnlyTheModel) {
  Close();
  Set_host_parameter(*p, 3, 5);
  Deliver();
  EXPECT_EQ(p->edsyn->choix_PC, 5);
  const auto state = State({{"EdSyn_choix_PC", 9}, {"Tuning_N_keys", 2}});
  p->setStateInformation(state.getData(), int(state.getSize()));
  EXPECT_EQ(p->edsyn->choix_PC, 9);
  EXPECT_EQ(p->tuning1->N_keys, 2) << "pushed by the instance itself";
}

// ---- Opening on restored choices

TEST_F(Panel, AnAutomatedProgramBecomesTheSynthesizersOnOpenWithItsOctaveRange) {
  // What the views' octave range must be after opening on the program. Program 122 brings 2 to 9;
  // for program 50 the 3 to 5 set in the loop must remain.
  struct Case {
    int program, o_min, o_max;
  } cases[] = {{122, 2, 9}, {50, 3, 5}};  // 50 has no range of its own: the views keep theirs
  for (const Case& c : cases) {
    Close();
    p->tunplot->o_min = 3, p->tunplot->o_max = 5;
    // A bank other than 0, so that the zeros expected below can only come from the change of
    // program.
    p->edsyn->choix_MSB = 7;
    Set_host_parameter(*p, 3, c.program);  // posted, not yet run
    Open();
    EXPECT_EQ(p->edsyn->choix_PC, c.program);
    EXPECT_EQ(p->edsyn->choix_MSB, 0);
    EXPECT_EQ(p->edsyn->choix_LSB, 0);
    EXPECT_EQ(p->tunplot->o_min, c.o_min) << c.program;
    EXPECT_EQ(p->tunplot->o_max, c.o_max) << c.program;
  }
}

// The restored program and the host's parameter could disagree, and opening the editor must not
// bring an older parameter value back over the restored one. The load already makes them equal,
// and they have to stay so through the opening and its messages.
TEST_F(Panel, ARestoredProgramStaysOverTheParametersAndBecomesIt) {
  Close();
  const auto state = State({{"EdSyn_choix_PC", 50}});
  p->setStateInformation(state.getData(), int(state.getSize()));
  EXPECT_EQ(p->parameters->Host_value(3), 50) << "a load pushes the parameters it differs from";
  Open();
  Deliver();
  EXPECT_EQ(p->edsyn->choix_PC, 50);
  EXPECT_EQ(p->parameters->Host_value(3), 50);
}

// The kept rich state (every setting off its default, a temperament and a chord more) loaded with the
// editor open: each control of the pages shows its restored value, and the handlers that its refresh
// sets off (a combo's and a slider's notices come later) store nothing but a slider's nearest step and
// queue nothing for the MIDI out.
TEST_F(Panel, ARichStateLoadedWithTheEditorOpenShowsInEveryControl) {
  const std::string rich = juce::File(LIRVANE_STATE_FIXTURES "/rich.xml").loadFileAsString().toStdString();
  ASSERT_FALSE(rich.empty());
  const juce::MemoryBlock state = State_blob(rich);
  juce::MemoryBlock loaded, later;
  {
    // Empties the queue, so that what is found at the end was queued by the load. The lock has its
    // own block and is free again before the load starts.
    std::lock_guard<std::mutex> lock(p->midi->mtx_L_midi_messages);
    p->midi->L_midi_messages.clear();
  }
  p->setStateInformation(state.getData(), int(state.getSize()));
  // Saved twice, before and after the pending messages run. The load itself is in both, so a
  // difference between them is something that a late handler stored.
  p->getStateInformation(loaded);
  Deliver();
  p->getStateInformation(later);
  // A slider's handler keeps the value it shows: a loaded value between its steps becomes the nearest.
  std::map<juce::String, double> steps;
  // Collects the step of each slider now in the hub, by its key. These keys get a tolerance in the
  // comparison; the others must be the same text.
  for (const Set_from_data_row& row : Set_from_data_table())
    if ((row.kind == Control_kind::slider || row.kind == Control_kind::range) && row.control && row.control(hub())) {
      steps[row.key] = static_cast<juce::Slider*>(row.control(hub()))->getInterval();
      if (row.kind == Control_kind::range) {
        // A pair has one row, under the key of its lower value. Cutting the four characters of
        // "_min" and adding "_max" gives the other key: Tunplot_o_min becomes Tunplot_o_max, with
        // the same step.
        const juce::String lower(row.key);
        steps[lower.dropLastCharacters(4) + "_max"] = steps[lower];
      }
    }
  const auto before = juce::AudioProcessor::getXmlFromBinary(loaded.getData(), int(loaded.getSize()));
  const auto after = juce::AudioProcessor::getXmlFromBinary(later.getData(), int(later.getSize()));
  ASSERT_TRUE(before && after);
  for (int i = 0; i < before->getNumAttributes(); ++i) {
    const juce::String key = before->getAttributeName(i);
    if (steps.count(key))
      EXPECT_NEAR(after->getDoubleAttribute(key), before->getDoubleAttribute(key), steps[key] / 2 + 1e-9) << key;
    else
      EXPECT_EQ(after->getStringAttribute(key), before->getAttributeValue(i))
          << key << ": the handlers that followed the refresh stored nothing";
  }
  for (const Set_from_data_row& row : Set_from_data_table()) {
    if (row.control == nullptr || row.field == nullptr) continue;  // a refresh or a meter
    juce::Component* control = row.control(hub());
    const Model_field field = row.field(hub());
    // A control that is not in the hub, or a field that does not exist here, is passed over and
    // not counted as a failure.
    if (control == nullptr || !field.Exists()) continue;
    const double value = field.Number();
    switch (row.kind) {
      case Control_kind::toggle:
        EXPECT_EQ(static_cast<juce::Button*>(control)->getToggleState(), value != 0) << row.key;
        break;
      case Control_kind::combo:
        // JUCE keeps id 0 for no selection, so the items are numbered from 1 and a stored 0 shows
        // as id 1.
        EXPECT_EQ(static_cast<juce::ComboBox*>(control)->getSelectedId(), int(value) + 1) << row.key;
        break;
      case Control_kind::slider:  // as nearly as its steps allow
        EXPECT_NEAR(static_cast<juce::Slider*>(control)->getValue(), value,
                    static_cast<juce::Slider*>(control)->getInterval() / 2 + 1e-9)
            << row.key;
        break;
      case Control_kind::range:
        // No tolerance here: both thumbs of a pair must stand exactly on the stored values.
        EXPECT_EQ(static_cast<juce::Slider*>(control)->getMinValue(), value) << row.key;
        EXPECT_EQ(static_cast<juce::Slider*>(control)->getMaxValue(), row.upper(hub()).Number()) << row.key;
        break;
      case Control_kind::text:
        if (field.s) EXPECT_EQ(static_cast<juce::TextEditor*>(control)->getText(), Model_text(*field.s)) << row.key;
        break;
      case Control_kind::path:
        if (field.s) EXPECT_EQ(static_cast<Path_field*>(control)->Path(), Model_text(*field.s)) << row.key;
        break;
      default:
        break;
    }
  }
  std::lock_guard<std::mutex> lock(p->midi->mtx_L_midi_messages);
  EXPECT_TRUE(p->midi->L_midi_messages.empty()) << "nothing is queued for the MIDI out";
}

// Opening the editor fills the instrument lists again. That must not move the four restored
// choices, and it must queue the instrument for the synthesizer.
TEST_F(Panel, ARestoredExternalInstrumentStaysAndIsQueued) {
  Close();
  Midi& m = *p->midi;
  m.choix_synthe = 3;  // Roland Integra7
  // Each list depends on the choice before it: synthesizer, bank, category, name. So each choice
  // is set and its next list filled in this order, and Lbank[1] and Lcategory[2] exist when they
  // are read.
  m.Selection_instrument_to_Lbank();
  m.choix_bank = 1;
  m.Selection_instrument_bank_to_Lcategory(m.Lbank[1]);
  m.choix_category = 2;
  m.Selection_instrument_category_to_Lnames(m.Lbank[1], m.Lcategory[2]);
  m.choix_name = 3;
  {
    // Emptied in a block of its own, so that the program change found below comes from the opening
    // and the mutex is free while Open runs.
    std::lock_guard<std::mutex> lock(m.mtx_L_midi_messages);
    m.L_midi_messages.clear();
  }
  Open();
  EXPECT_EQ(m.choix_synthe, 3);
  EXPECT_EQ(m.choix_bank, 1);
  EXPECT_EQ(m.choix_category, 2);
  EXPECT_EQ(m.choix_name, 3);
  std::lock_guard<std::mutex> lock(m.mtx_L_midi_messages);
  bool program_change = false;
  // The upper half of the status byte is the kind of message and the lower half the channel, so a
  // program change counts on any channel: 0xC5 masked is 0xC0.
  for (const auto& msg : m.L_midi_messages) program_change = program_change || (msg[0] & 0xF0) == 0xC0;
  EXPECT_TRUE(program_change) << "the restored instrument is sent to the synthesizer";
}

// ---- Heartbeat

TEST_F(Panel, AChangedSettingIsPushedAtTheNextTick) {
  // The first tick deals with whatever the opening left to push, so the next one shows the change
  // made here.
  Tick();
  p->tuning->leader = 0;
  p->manager->changed = 1;
  // Until the tick, the audio side keeps its old value: a setting changed on the GUI side is just
  // marked by the level in changed.
  EXPECT_EQ(p->tuning1->leader, 1);
  Tick();
  EXPECT_EQ(p->tuning1->leader, 0);
  EXPECT_EQ(p->manager->changed, 0);
  p->tuning->leader = 1;
  p->manager->changed = -1;
  Tick(10);
  EXPECT_EQ(p->tuning1->leader, 0) << "a level below 0 pushes nothing";
}

TEST_F(Panel, MovingLoadMetersReachTheGuiSideEveryTenthTickOnly) {
  while (p->manager->tick < 20 || p->manager->tick % 10 != 0) Tick();  // past the edition's twentieth tick
  // Both change levels are cleared, so that no other pending push can carry the latency across
  // early.
  p->manager->changed = 0;
  p->tuning1->changed = 0;
  {
    // The audio side's tuning is written under its mutex, which is released before the ticks.
    std::lock_guard<std::mutex> lock(p->mtx_tuning1);
    p->tuning1->latency = 0.5;
  }
  Tick(9);
  EXPECT_EQ(p->tuning->latency, 0.0);
  Tick();
  EXPECT_EQ(p->tuning->latency, 0.5);
}

TEST_F(Panel, WithoutNotesThePitchIsResetOnThe21stSilentTick) {
  Tick();
  p->manager->changed = 0;
  // The count of silent ticks starts from 0 here, whatever the earlier tick made of it.
  p->manager->n_empty_ticks = 0;
  {
    std::lock_guard<std::mutex> lock(mtx_lirvane);
    // A value other than the reset one, as a mark: after 20 silent ticks it must still be there,
    // and after the 21st it must be {0}. The lock ends before the ticks run.
    lirvane1->Ln_min = {0, 1};
  }
  Tick(20);
  {
    std::lock_guard<std::mutex> lock(mtx_lirvane);
    EXPECT_EQ(lirvane1->Ln_min, (std::vector<int>{0, 1}));
  }
  Tick();
  std::lock_guard<std::mutex> lock(mtx_lirvane);
  EXPECT_EQ(lirvane1->Ln_min, std::vector<int>{0});
}

TEST_F(Panel, AScannedHoldKeyHoldsTheNextNoteOff) {
  if (!p->acceptsMidi()) GTEST_SKIP() << "this edition takes no MIDI";
  // The scanning option has to reach the audio side before the key is played, hence the change
  // level and a tick first.
  p->tuning->opt_scan_midicontrol = 1;
  p->manager->changed = 1;
  Tick();
  // A note-on for key 44 on channel 10. The audio side recognizes it, the next tick sets hold on
  // the GUI side, and the tick after that pushes it back to the audio side, so the key takes
  // effect after two ticks.
  Block({{0x99, 0x2C, 0x64}});
  Tick();
  EXPECT_EQ(p->tuning->hold, 1);
  Tick();
  EXPECT_EQ(p->tuning1->hold, 1) << "pushed";
  // The note begins while hold is on, so its note-off in the next block must not come out.
  Block({{0x90, 60, 100}});
  const Midi_list out = Block({{0x80, 60, 0}});
  for (const Midi_message& m : out) EXPECT_NE(m[0] & 0xF0, 0x80) << "the held note goes on";
}

TEST_F(Panel, ScannedKeyLimitsAreKeptWithinTheirBounds) {
  // One limit is requested per case. A lowest key of 20 is raised to 24, and a highest of 100
  // lowered to 96. The limits may not cross either: with 48 to 60, a lowest of 70 stops at 60 and
  // a highest of 40 at 48.
  struct Case {
    int min_before, max_before;
    bool lowest;
    int value, min_after, max_after;
  } cases[] = {{48, 96, true, 20, 24, 96}, {48, 96, false, 100, 48, 96}, {48, 60, true, 70, 60, 60},
               {48, 60, false, 40, 48, 48}};
  p->tuning->opt_scan_midicontrol = 1;
  Parameters& r = *p->parameters;
  for (const Case& c : cases) {
    p->tuning->I_key_min = c.min_before, p->tuning->I_key_max = c.max_before;
    p->manager->changed = 0;
    if (c.lowest) {
      // The value is stored before its request is raised, so whoever sees the request finds the
      // value ready.
      r.val_I_key_min = c.value;
      r.req_I_key_min.exchange(1);
    } else {
      r.val_I_key_max = c.value;
      r.req_I_key_max.exchange(1);
    }
    Tick();
    EXPECT_EQ(p->tuning->I_key_min, c.min_after) << c.value;
    EXPECT_EQ(p->tuning->I_key_max, c.max_after) << c.value;
    // The tick must consume the request, or the limit would be applied again at each following
    // tick.
    EXPECT_EQ(r.req_I_key_min.load() + r.req_I_key_max.load(), 0);
  }
}

// With scanning off, a chord change still runs and its request is cleared. A hold request stays
// raised and leaves the hold setting as it was.
TEST_F(Panel, WithScanningOffOnlyTheChordChangeRequestRunsOnce) {
  p->tuning->opt_scan_midicontrol = 0;
  Parameters& r = *p->parameters;
  r.req_change_chord.exchange(1);
  r.req_hold.exchange(1);
  Tick();
  EXPECT_EQ(r.req_change_chord.load(), 0);
  EXPECT_EQ(r.req_hold.load(), 1) << "waits for scanning";
  EXPECT_EQ(p->tuning->hold, 0);
}

// The host's call does not fill the list itself; the next tick does, and it clears the refresh
// flag. With a single instance in the list, this one has index 0.
TEST_F(Panel, TrackNamesReachTheListOfInstancesAtTheNextTick) {
  juce::AudioProcessor::TrackProperties props;
  props.name = "Bass";
  p->updateTrackProperties(props);
  Tick();
  EXPECT_EQ(p->tuning->L_names_plugins, std::vector<std::string>{"Bass"});
  EXPECT_EQ(p->tuning->i_plugin, 0);
  EXPECT_EQ(p->tuning->refresh_plugins.load(), 0);
}

// Runs a block after each tick, so that what a tick queued is counted under that tick's number and
// falls before, at or after the twentieth.
TEST_F(Panel, TheBendRangeIsCalibratedAtTheTwentiethTickOnlyInTheDovoZOEdition) {
  int before = 0, at_20 = 0, after = 0;
  juce::String choice_shown;  // page 46's synthesizer combo right after the twentieth tick
  for (int t = 1; t <= 40; ++t) {
    Tick();
    const int n = Calibration_messages(Block());
    (t < 20 ? before : t == 20 ? at_20 : after) += n;
    if (t == 20) choice_shown = hub().Tuning_opt_syn->getText();
  }
  // A second editor on the same instance gets 25 more ticks, enough to pass a twentieth of its
  // own. Anything sent then is added to after, which must stay 0.
  Reopen();
  for (int t = 0; t < 25; ++t) {
    Tick();
    after += Calibration_messages(Block());
  }
  EXPECT_EQ(before, 0);
  EXPECT_EQ(after, 0) << "once per instance, not per editor";
  if (Is_DovoZO(*p)) {
    EXPECT_EQ(at_20, 64) << "four controllers on 16 channels";
    EXPECT_EQ(p->tuning->opt_syn, 0);
    EXPECT_EQ(p->tuning1->opt_syn, 0) << "the choice reaches the audio side";
    EXPECT_EQ(choice_shown, "none") << "page 46 shows the choice";
  } else {
    // In the other editions nothing is sent and the choice of synthesizer stays at 1, shown as
    // "MidiSyn".
    EXPECT_EQ(at_20, 0);
    EXPECT_EQ(p->tuning1->opt_syn, 1);
    EXPECT_EQ(choice_shown, "MidiSyn");
  }
}

// ---- Refreshes and the set-from-data rules, on controls a page makes

// Each test makes its controls on a blank root page put in place of the tree's, so that every id is its own.
struct Controls : Panel {
  void SetUp() override {
    Panel::SetUp();
    // A fatal failure in the base SetUp returns from that function only. Without this check the
    // lines below would use a hub that may not be there.
    if (HasFatalFailure()) return;
    // Deleting the root also takes its controls out of the hub, which leaves their members free
    // for the controls a test makes. The new page fills the slot at once.
    delete hub().page[0];
    hub().page[0] = new Page_base(&hub(), 0, "blank root");
    editor->addAndMakeVisible(hub().page[0]);
    hub().page[0]->setBounds(editor->getLocalBounds());
  }
  Page_base& root() { return *hub().page[0]; }
};

TEST_F(Controls, ATemperamentIndexOutsideItsListBecomesTheLast) {
  auto* combo = root().Make<juce::ComboBox>(&Com::Tuning_temperament, "Tuning_temperament");
  p->tuning->L_temperaments_name.resize(5);
  // Too high and negative are treated alike: with five names both indexes become 4, shown as item
  // id 5.
  for (int index : {7, -1}) {
    p->tuning->temperament = index;
    hub().Met_a_jour_Tuning_temperament();
    EXPECT_EQ(p->tuning->temperament, 4) << index;
    EXPECT_EQ(combo->getNumItems(), 5);
    EXPECT_EQ(combo->getSelectedId(), 5);
  }
  // An empty list has no last entry, so the index becomes 0 and the combo shows no selection,
  // which is id 0.
  p->tuning->L_temperaments_name.clear();
  p->tuning->temperament = 3;
  hub().Met_a_jour_Tuning_temperament();
  EXPECT_EQ(p->tuning->temperament, 0);
  EXPECT_EQ(combo->getSelectedId(), 0);
  int stored = 9;
  // With nothing selected the function returns false and does not touch its second argument, so
  // the 9 is still there.
  EXPECT_FALSE(Combo_choice(*combo, stored)) << "a combo without selection stores nothing";
  EXPECT_EQ(stored, 9);
}

TEST_F(Controls, ListTextsShowAsUtf8WhenValidElseAsLatin1) {
  auto* combo = root().Make<juce::ComboBox>(&Com::Manager_chord, "Manager_chord");
  // In the first text the byte E9 would have to start a longer UTF-8 sequence, but a "t" follows,
  // so the text is not valid and is read as Latin-1. The second is valid UTF-8. Both must show the
  // same word.
  p->manager->L_chords_name = {"\xE9t\xE9", "\xC3\xA9t\xC3\xA9"};
  hub().Met_a_jour_Manager_chord();
  const juce::String ete = juce::String::fromUTF8("\xC3\xA9t\xC3\xA9");
  EXPECT_EQ(combo->getItemText(0), ete);
  EXPECT_EQ(combo->getItemText(1), ete);
}

// A real number shows six decimals whatever its size, a whole number none, and the decimal sign is
// a point.
TEST_F(Controls, NumberTextsInTheCLocaleWithSixDecimals) {
  auto* real = root().Make<juce::TextEditor>(&Com::Tuning_d_pitch, "Tuning_d_pitch");
  auto* whole = root().Make<juce::TextEditor>(&Com::Tuning_opt_select, "Tuning_opt_select");
  p->tuning->d_pitch = 0.1;
  p->tuning->opt_select = 12;
  hub().Met_a_jour_Tuning_d_pitch();
  hub().Met_a_jour_Tuning_opt_select();
  EXPECT_EQ(real->getText(), "0.100000");
  EXPECT_EQ(whole->getText(), "12");
  p->manager->c_stab_shift = -1.25;
  auto* shift = root().Make<juce::TextEditor>(&Com::Manager_c_stab_shift, "Manager_c_stab_shift");
  hub().Met_a_jour_Manager_c_stab_shift();
  EXPECT_EQ(shift->getText(), "-1.250000");
}

TEST_F(Controls, ASliderThatShowsItsSettingRunsNoHandler) {
  auto* vel = root().Make_slider(&Com::Manager_vel_chord, "Manager_vel_chord", 1, 64);
  int handled = 0;
  // Replaces the handler with a counter. Both ways of refreshing are tried on a slider that
  // already stands at 64, and messages are delivered before counting because a slider's notice
  // comes later.
  vel->onValueChange = [&] { ++handled; };
  p->manager->vel_chord = 64;
  hub().Met_a_jour_Manager_vel_chord();
  Set_control(hub(), "Manager_vel_chord");
  Deliver();
  EXPECT_EQ(handled, 0);
  // The counterpart: a real change of value must still run the handler, and exactly once.
  p->manager->vel_chord = 70;
  hub().Met_a_jour_Manager_vel_chord();
  Deliver();
  EXPECT_EQ(handled, 1);
  // The framework snaps 0.1 on a 0.01 step to 0.09999999999999999: still the same value.
  juce::Slider fine;
  fine.setRange(0.01, 1.0, 0.01);
  fine.setValue(0.1);
  EXPECT_TRUE(Slider_shows(fine, 0.1));
  // The tolerance must stay below a step: 0.11 is the next step after 0.1 and counts as another
  // value.
  EXPECT_FALSE(Slider_shows(fine, 0.11));
}

// The pair goes from 2 and 3 to 5 and 8. Moved alone, the lower thumb would be stopped at the old
// upper value 3, so both have to be set together.
TEST_F(Controls, ATwoValueSliderTakesBothThumbsPastTheOldUpperOne) {
  auto* octaves = root().Make_range(&Com::Tunplot_o_min, "Tunplot_o_min", 1, 2, 3);
  p->tunplot->o_min = 5, p->tunplot->o_max = 8;
  hub().Met_a_jour_Tunplot_o_min();
  EXPECT_EQ(octaves->getMinValue(), 5);
  EXPECT_EQ(octaves->getMaxValue(), 8);
  auto* x = root().Make_range(&Com::Netplot_x_min, "Netplot_x_min", 1, -9, -8);
  // The same jump, from -9 and -8 to the model's values, through the other way of setting a
  // control.
  Set_control(hub(), "Netplot_x_min");
  EXPECT_EQ(x->getMinValue(), p->netplot->x_min);
  EXPECT_EQ(x->getMaxValue(), p->netplot->x_max);
}

TEST_F(Controls, AStateLoadedWithTheEditorOpenShowsOnItsControls) {
  auto* octaves = root().Make_range(&Com::Tunplot_o_min, "Tunplot_o_min", 1, 3, 8);
  auto* program = root().Make_slider(&Com::EdSyn_choix_PC, "EdSyn_choix_PC", 1, 121);
  auto* keys = root().Make<juce::ComboBox>(&Com::Tuning_N_keys, "Tuning_N_keys");
  // A combo can only select an id that it has, so the items must exist before the load. The
  // restored 2 then selects id 3.
  for (int id = 1; id <= 5; ++id) keys->addItem(juce::String(id), id);
  auto* leader = root().Make<juce::ToggleButton>(&Com::Tuning_leader, "Tuning_leader");
  // Brings model and slider to 3 and 8 before the load, so that the restored 9 lies past the upper
  // thumb.
  p->tunplot->o_min = 3, p->tunplot->o_max = 8;
  Set_control(hub(), "Tunplot_o_min");
  const auto state = State({{"Tunplot_o_min", 9}, {"Tunplot_o_max", 10}, {"EdSyn_choix_PC", 40}, {"Tuning_N_keys", 2},
                            {"Tuning_leader", 0}});
  p->setStateInformation(state.getData(), int(state.getSize()));
  Deliver();
  EXPECT_EQ(octaves->getMinValue(), 9) << "a pair lands exact, past its old upper thumb";
  EXPECT_EQ(octaves->getMaxValue(), 10);
  EXPECT_EQ(p->tunplot->o_min, 9);
  EXPECT_EQ(p->tunplot->o_max, 10);
  EXPECT_EQ(program->getValue(), 40);
  EXPECT_EQ(keys->getSelectedId(), 3);
  EXPECT_FALSE(leader->getToggleState());
  EXPECT_EQ(p->edsyn->choix_PC, 40);
  // The load also reaches the host's parameter, so the host and the model agree on the program.
  EXPECT_EQ(p->parameters->Host_value(3), 40);
}

TEST_F(Controls, MetersShowTheirScaleWithin0And1) {
  root().Make<juce::ProgressBar>(&Com::Lirvane_dis_tot, "Lirvane_dis_tot", hub().Lirvane_dis_tot_value);
  // The meter's full scale is 30: 15 gives 0.5 and 45, which would be 1.5, is held at 1. A
  // negative value and one that is not a number both show 0.
  struct Case {
    double value, shown;
  } cases[] = {{15, 0.5}, {std::numeric_limits<double>::quiet_NaN(), 0}, {-3, 0}, {45, 1}};
  for (const Case& c : cases) {
    p->lattice->dis_tot = c.value;
    Set_control(hub(), "Lirvane_dis_tot");
    EXPECT_EQ(hub().Lirvane_dis_tot_value, c.shown) << c.value;
  }
}

TEST_F(Controls, TheSetFromDataPassFillsEachKindAndLeavesTheAccessCodeEmpty) {
  auto* leader = root().Make<juce::ToggleButton>(&Com::Tuning_leader, "Tuning_leader");
  auto* keys = root().Make<juce::ComboBox>(&Com::Tuning_N_keys, "Tuning_N_keys");
  for (int i = 1; i <= 5; ++i) keys->addItem(juce::String(i), i);
  auto* name = root().Make<juce::TextEditor>(&Com::Tuning_name_temper, "Tuning_name_temper");
  auto* colour = root().Make<ColourChangeButton>(&Com::Netplot_C_bg, "Netplot_C_bg", &hub());
  auto* code = root().Make<juce::TextEditor>(&Com::Manager_password, "Manager_password");
  p->tuning->leader = 1;
  p->tuning->N_keys = 2;
  p->tuning->name_temper = "Werckmeister";
  p->netplot->C_bg = int(0xff123456);
  // The model has a code while the pass runs, so an empty field shows that the pass leaves it out.
  // The table has no row for it either.
  p->manager->password = "secret";
  Set_from_data(hub());
  Deliver();
  EXPECT_TRUE(leader->getToggleState());
  EXPECT_EQ(keys->getSelectedId(), 3);
  EXPECT_EQ(name->getText(), "Werckmeister");
  // The model keeps the colour as a signed int; the comparison is made on the unsigned ARGB value,
  // alpha included.
  EXPECT_EQ(colour->findColour(juce::TextButton::buttonColourId).getARGB(), 0xff123456u);
  EXPECT_TRUE(code->getText().isEmpty());
  for (const Set_from_data_row& row : Set_from_data_table()) EXPECT_STRNE(row.key, "Manager_password");
}

TEST_F(Controls, ControlsAreNamedAfterTheirMemberAndFoundInEveryPage) {
  root().Make_slider(&Com::Tuning_E_n3, "Tuning_E_n3", 1, 0);
  auto* tabs = root().Make_tabs();
  auto* hidden = new Page_base(&hub(), 1, "Page_QV_1");
  // The last argument hands the page to the tabs, which delete it when the tab is removed;
  // clearTabs below relies on this.
  tabs->addTab("1 Temperaments", juce::Colours::grey, hidden, true);
  tabs->addTab("2 Other", juce::Colours::grey, new juce::Component, true);
  root().End_tabs();
  hidden->Make<juce::TextButton>(&Com::Center_Temperament_button, "Center_Temperament_button");
  Show_tabs({"2 Other"});
  // JUCE keeps only the current tab's page in the component tree. A search from the editor
  // downwards would miss this one, yet Find must return its controls.
  EXPECT_EQ(hidden->getParentComponent(), nullptr) << "a hidden tab's page is detached";
  EXPECT_EQ(Find<juce::Slider>("Tuning_E_n3"), hub().Tuning_E_n3);
  EXPECT_EQ(Find<juce::Button>("Center_Temperament_button"), hub().Center_Temperament_button);
  // The id exists but belongs to a slider, and asking for it as a button gives null.
  EXPECT_EQ(Find<juce::Button>("Tuning_E_n3"), nullptr);
  // The shared widgets in the pages' look, for a developer to look at.
  tabs->setBounds(0, 0, 1024, 300);
  hub().Tuning_E_n3->setBounds(20, 340, 300, 24);
  auto* range = root().Make_range(&Com::Netplot_o_min, "Netplot_o_min", 1, 3, 8);
  range->setBounds(20, 380, 300, 24);
  auto* colour = root().Make<ColourChangeButton>(&Com::Tuning_col, "Tuning_col", &hub());
  colour->setColour(juce::TextButton::buttonColourId, juce::Colour(0xffcb4b16));
  colour->setTopLeftPosition(20, 420);
  hub().Tuning_latency_value = 0.4;
  root().Make<juce::ProgressBar>(&Com::Tuning_latency, "Tuning_latency", hub().Tuning_latency_value)
      ->setBounds(20, 460, 300, 20);
  Picture("widgets");
  // Deletes page 1 and its controls. The hub's pointers to the button and to the page must both
  // become null, or later refreshes would use deleted components.
  tabs->clearTabs();
  EXPECT_EQ(hub().Center_Temperament_button, nullptr) << "a page's controls leave the hub with it";
  EXPECT_EQ(hub().page[1], nullptr);
}

// The harness's user actions reach each kind of control's handler as a user's would.
TEST_F(Controls, TheHarnessWorksEachKindOfControlAsAUserWould) {
  // Each handler writes to a local of its own, so every action of the harness can be checked by
  // what its handler saw.
  int clicks = 0, chosen = 0, typed = 0;
  double moved = 0, lower = 0, upper = 0;
  juce::String text, returned;
  auto* hold = root().Make<juce::ToggleButton>(&Com::Tuning_hold, "Tuning_hold");
  hold->onClick = [&] { ++clicks; };
  auto* keys = root().Make<juce::ComboBox>(&Com::Tuning_N_keys, "Tuning_N_keys");
  keys->addItem("12 keys/oct.", 1);
  keys->addItem("6 keys/oct.", 2);
  keys->onChange = [&] { chosen = keys->getSelectedId(); };
  auto* res = root().Make_slider(&Com::Tuning_N_res, "Tuning_N_res", 1, 5);
  res->onValueChange = [&] { moved = res->getValue(); };
  // The slider needs a size, because Paint is expected to return an image as wide as the control.
  res->setBounds(0, 0, 200, 24);
  auto* shift = root().Make_range(&Com::Tuning_shift_key_min, "Tuning_shift_key_min", 1, -7, 6);
  shift->onValueChange = [&] { lower = shift->getMinValue(), upper = shift->getMaxValue(); };
  auto* name = root().Make<juce::TextEditor>(&Com::Tuning_name_temper, "Tuning_name_temper");
  name->onTextChange = [&] { ++typed, text = name->getText(); };
  name->onReturnKey = [&] { returned = name->getText(); };
  Click("Tuning_hold");
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(hold->getToggleState());
  Choose("Tuning_N_keys", 2);
  EXPECT_EQ(chosen, 2);
  Move("Tuning_N_res", 8);
  EXPECT_EQ(moved, 8);
  Move_range("Tuning_shift_key_min", 9, 12);  // both past the old upper thumb
  EXPECT_EQ(lower, 9);
  EXPECT_EQ(upper, 12);
  Type("Tuning_name_temper", "Werckmeister");
  EXPECT_EQ(returned, "Werckmeister");
  // Type has already caused changes of its own, so the count restarts. The two characters " 3"
  // must then give two changes, and they are added to the text already there.
  typed = 0;
  Keys("Tuning_name_temper", " 3");
  EXPECT_EQ(typed, 2) << "one change per keystroke";
  EXPECT_EQ(text, "Werckmeister 3");
  EXPECT_EQ(Paint("Tuning_N_res").getWidth(), res->getWidth());
}

// ---- Widgets

TEST_F(Controls, TwoValueSliderTextIsLowerBarUpper) {
  auto* s = root().Make_range(&Com::Netplot_o_min, "Netplot_o_min", 0.5, 2, 10);
  // The argument has no effect: the text comes from the two thumbs, so 7 gives "2 | 10" here and 0
  // gives "2.5 | 3" below. Needless decimals are left out.
  EXPECT_EQ(s->getTextFromValue(7), "2 | 10");
  s->setMinAndMaxValues(2.5, 3, juce::dontSendNotification);
  EXPECT_EQ(s->getTextFromValue(0), "2.5 | 3");
}

TEST_F(Controls, ADeletedChangeLambdaRunsNothing) {
  juce::ChangeBroadcaster bar;
  int runs = 0;
  auto lambda = std::make_unique<ChangeLambda>(&bar);
  lambda->fn = [&] { ++runs; };
  bar.sendChangeMessage();
  Deliver();
  EXPECT_EQ(runs, 1);
  // The broadcaster's message is posted, not sent at once. The listener is deleted while the
  // message waits, and the delivery must then run nothing.
  bar.sendChangeMessage();
  lambda.reset();
  Deliver();
  EXPECT_EQ(runs, 1);
}

// The call-out box is a desktop window of its own and not a child of the editor, so it is looked
// for among the desktop's components and the selector among its children. Gives null when no
// selector is open.
juce::ColourSelector* Open_selector() {
  for (int i = juce::Desktop::getInstance().getNumComponents(); --i >= 0;)
    if (auto* box = dynamic_cast<juce::CallOutBox*>(juce::Desktop::getInstance().getComponent(i)))
      for (auto* child : box->getChildren())
        if (auto* cs = dynamic_cast<juce::ColourSelector*>(child)) return cs;
  return nullptr;
}

TEST_F(Controls, AColourPickedInTheSelectorReachesTheModelWithItsAlpha) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "the call-out box needs an X display (xvfb-run)";
  editor->setVisible(true);
  editor->addToDesktop(0);
  auto* button = root().Make<ColourChangeButton>(&Com::Netplot_C_bg, "Netplot_C_bg", &hub());
  // The hub's method to be run when a colour is picked. Opening the selector must not run it,
  // which the unchanged level and colour show.
  button->callback = &Com::Process_message_Netplot_C_bg;
  button->setBounds(10, 10, 40, 24);
  p->netplot->changed = 0;
  const int before = p->netplot->C_bg;
  Click("Netplot_C_bg");
  juce::ColourSelector* selector = Open_selector();
  ASSERT_NE(selector, nullptr);
  EXPECT_EQ(p->netplot->changed, 0) << "opening the selector calls nothing";
  EXPECT_EQ(p->netplot->C_bg, before);
  // An alpha of 0x80, so that a colour stored as opaque would be noticed.
  selector->setCurrentColour(juce::Colour(0x80112233u));
  Deliver();
  EXPECT_EQ(juce::uint32(p->netplot->C_bg), 0x80112233u);
  EXPECT_EQ(p->netplot->changed, 2) << "a settings change";
  editor->removeFromDesktop();
}

TEST_F(Controls, AColourButtonDeletedWithItsSelectorOpenStopsListeningAndClosesIt) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "the call-out box needs an X display (xvfb-run)";
  // Held by the test and not made on a page, so that it can be deleted alone. The hub's member is
  // therefore set by hand, and cleared by hand before the button goes.
  auto button = std::make_unique<ColourChangeButton>(&hub());
  button->callback = &Com::Process_message_Netplot_C_bg;
  hub().Netplot_C_bg = button.get();
  button->triggerClick();
  Deliver();
  juce::ColourSelector* selector = Open_selector();
  ASSERT_NE(selector, nullptr);
  hub().Netplot_C_bg = nullptr;
  button.reset();
  const int before = p->netplot->C_bg;
  // A pick made after the button is gone: the model's colour must not change, and once the
  // messages have run the box must have closed.
  selector->setCurrentColour(juce::Colour(0xff00ff00u));
  Deliver();
  EXPECT_EQ(p->netplot->C_bg, before);
  EXPECT_EQ(Open_selector(), nullptr) << "the box was dismissed";
}

// A restore with the editor open opens no box: the panel shows what the load corrected once it is on
// screen, once.
TEST_F(Controls, ALoadsCorrectionsAreShownOnceThePanelIsOnScreen) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "the editor goes on screen (xvfb-run)";
  // The stored 500 is brought down to 100 by the load, and this correction is what the alert has
  // to report.
  const juce::MemoryBlock state = State_blob("<Params Tuning_E_n3=\"500\"/>");
  p->setStateInformation(state.getData(), int(state.getSize()));
  Tick(2);
  EXPECT_TRUE(alerts.shown().empty()) << "not on screen: nothing shown yet";
  EXPECT_EQ(p->tuning->E_n3, 100);
  editor->setVisible(true);
  editor->addToDesktop(0);
  // Two ticks on screen and still one alert: the second must not show it again.
  Tick(2);
  ASSERT_EQ(alerts.shown().size(), 1u);
  EXPECT_NE(alerts.shown()[0].message.find("Brought into range: Tuning_E_n3"), std::string::npos) << alerts.shown()[0].message;
  editor->removeFromDesktop();
}

// A host restoring on its own thread while the editor is open: the call holds the message thread while
// the controls follow, and the audio side has the state before any tick.
TEST_F(Panel, AStateRestoredOnAHostThreadWithTheEditorOpenMovesItsControls) {
  const juce::MemoryBlock state = State_blob("<Params Tuning_i_dim=\"1\" Tuning_E_n3=\"7\"/>");
  std::atomic<bool> done{false};
  std::thread host([&] {
    p->setStateInformation(state.getData(), int(state.getSize()));
    done = true;
  });
  // The restoring call needs the message thread. Joining at once would leave each thread waiting
  // for the other, so messages are dispatched until the call has returned.
  while (!done) {  // the message thread stays at its loop, as a host's plug-in thread does
    // The argument true makes the call return when no message is waiting, so the loop gets to look
    // at done again.
    juce::dispatchNextMessageOnSystemQueue(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  host.join();
  EXPECT_EQ(p->tuning1->i_dim, 1) << "the audio side, before any tick";
  Deliver();
  auto* dim = Find<juce::ComboBox>("Tuning_i_dim");
  auto* n3 = Find<juce::Slider>("Tuning_E_n3");
  ASSERT_TRUE(dim && n3);
  EXPECT_EQ(dim->getSelectedId(), 2);
  EXPECT_EQ(n3->getValue(), 7);
  EXPECT_EQ(p->tuning->E_n3, 7);
}

// On an X server without a window manager (the test's own Xvfb) or without any display a box cannot be
// placed: every alert becomes a printed line.
TEST_F(Controls, WithoutAWindowManagerNoBoxIsEverOpened) {
  EXPECT_FALSE(Alert_box_possible());
  testing::internal::CaptureStdout();
  // One alert without buttons or an answer function and one with three buttons: both must end as a
  // line of title, colon and message.
  Show_alert_juce("Error", "cannot open the file", {}, nullptr);
  Show_alert_juce("Question", "which one?", {"a", "b", "c"}, [](int) {});
  Deliver();
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_NE(printed.find("Error: cannot open the file"), std::string::npos) << printed;
  EXPECT_NE(printed.find("Question: which one?"), std::string::npos) << printed;
  for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
    EXPECT_EQ(dynamic_cast<juce::AlertWindow*>(juce::Desktop::getInstance().getComponent(i)), nullptr);
}

// Fewer than two buttons leave nothing to choose, so the icon is a warning; with three the alert
// is a question and the icon informs.
TEST(Alerts, OneButtonWarnsAndTheThreeButtonQuestionInforms) {
  EXPECT_EQ(Alert_icon(1), juce::MessageBoxIconType::WarningIcon);
  EXPECT_EQ(Alert_icon(0), juce::MessageBoxIconType::WarningIcon);
  EXPECT_EQ(Alert_icon(3), juce::MessageBoxIconType::InfoIcon);
}

// ---- A restored state plays the same without an editor as through one

struct Restored : Panel_test {
  // SetUp leaves the editor closed, so each test decides if and when one is opened.
  bool Opens_at_start() const override { return false; }
  // The notes that a fixed sequence gives, on a fresh instance (and lattice) with the given state.
  Midi_list Play(const juce::MemoryBlock* state, bool with_editor) {
    // Replaces the whole instance in the middle of a test. Pointers and references into the old p
    // are invalid afterwards, so a caller copies what it needs first. The framework's own TearDown
    // later ends the last instance.
    TearDown();
    SetUp();
    // Null stands for no load at all, which gives the notes of a default instance.
    if (state) p->setStateInformation(state->getData(), int(state->getSize()));
    Deliver();
    if (with_editor) {
      Open();
      Tick(2);
    }
    Midi_list out;
    // Three notes that sound together, each begun in its own block, then released in a single
    // block.
    for (const Midi_list& in : {Midi_list{{0x90, 60, 100}}, Midi_list{{0x90, 70, 100}}, Midi_list{{0x90, 66, 90}},
                                Midi_list{{0x80, 60, 0}, {0x80, 70, 0}, {0x80, 66, 0}}}) {
      const Midi_list block_out = Block(in);
      for (const Midi_message& m : block_out)
        if ((m[0] & 0xF0) == 0xE0 || (m[0] & 0xF0) == 0x90) out.push_back(m);
    }
    return out;
  }
};

TEST_F(Restored, AStatePlaysTheSameWithoutAnEditorAsThroughOne) {
  if (!p->acceptsMidi()) GTEST_SKIP() << "this edition takes no MIDI";
  const auto state = State({{"Tuning_i_dim", 1}, {"Tuning_leader", 0}});
  const Midi_list defaults = Play(nullptr, false);
  const Midi_list without = Play(&state, false);
  const Midi_list through = Play(&state, true);
  EXPECT_EQ(without, through);
  // Without this the test would also pass if both ways ignored the state.
  EXPECT_NE(without, defaults) << "the state changes what is played";
}

// A state saved by one instance with a fixed temperament and breath turned into expression: a second
// instance that loads it plays as the first did, with or without an editor, and unlike a default one.
TEST_F(Restored, AnotherInstancesRichStatePlaysTheSame) {
  if (!p->acceptsMidi()) GTEST_SKIP() << "this edition takes no MIDI";
  const auto& names = p->tuning->L_temperaments_name;
  // Looked up by name, so the test does not depend on the place in the list. The index is copied
  // to an int because the list goes with the first instance.
  const auto zarlino = std::find(names.begin(), names.end(), "Zarlino");
  ASSERT_NE(zarlino, names.end());
  const int index = int(zarlino - names.begin());
  p->tuning->temperament = index;
  p->tuning->opt_transform_midi_out = 1;
  p->midi->choix_PC = 1;
  juce::MemoryBlock state;
  // Saved before the first call of Play, which deletes the instance that has these settings.
  p->getStateInformation(state);
  const Midi_list defaults = Play(nullptr, false);
  const Midi_list without = Play(&state, false);
  // By now p is the instance that Play made, so this shows that the settings came through the
  // load.
  EXPECT_EQ(p->tuning->temperament, index);
  EXPECT_EQ(p->tuning->opt_transform_midi_out, 1);
  const Midi_list through = Play(&state, true);
  EXPECT_EQ(without, through);
  EXPECT_NE(without, defaults) << "the temperament changes the bends";
}

}  // namespace

namespace {

// An LV2 host makes and deletes the editor on its own thread while the plug-in's message thread runs the
// heartbeat: no tick may run on a hub or an instance that is being deleted.
TEST_F(Restored, EditorsMadeAndDeletedOnAHostThreadNeverMeetTheirHeartbeat) {
  std::atomic<bool> done{false};
  std::thread host([&] {
    for (int i = 0; i < 12; ++i) {
      // Twelve editors, one after the other. Those with i at 0, 3, 6 and 9 live for 130 ms, which
      // gives the heartbeat time to tick; the other eight go after 20 ms. Each is deleted at the
      // end of its pass, on the host's thread.
      std::unique_ptr<juce::AudioProcessorEditor> e(p->createEditor());
      std::this_thread::sleep_for(std::chrono::milliseconds(i % 3 == 0 ? 130 : 20));
    }
    done = true;
  });
  int ticks_before = p->manager->tick;
  while (!done) {
    // The heartbeat runs from this loop while the other thread makes and deletes editors, so the
    // two can overlap.
    juce::dispatchNextMessageOnSystemQueue(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  host.join();
  Deliver();
  // Without a tick during the loop the test would have shown nothing, so at least one is required.
  EXPECT_GT(p->manager->tick, ticks_before) << "the heartbeat ran meanwhile";
  EXPECT_EQ(p->p_com, nullptr);
}

}  // namespace
