#pragma once
// The panel harness: one prepared instance with its editor made as a host makes it, the alerts recorded
// and the heartbeat's timer stopped, so that a test runs the ticks itself. Controls are found by their
// component ID and worked as a user would; a test checks the model, the audio side and the MIDI out, and
// writes PNGs of what it drew under build/tests/gui/<edition>/ for a developer to look at.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>

#include "../tuning/alert_recorder.h"
#include "gui/com.h"
#include "gui/page_base.h"
#include "gui/widgets.h"
#include "processor/PluginEditor.h"
#include "processor/PluginProcessor.h"

namespace juce {
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);  // JUCE's own, for hosts' loops
}

struct Panel_test : testing::Test {
  static constexpr double rate = 48000.0;
  static constexpr int block = 64;

  juce::ScopedJuceInitialiser_GUI runtime;
  Alert_recorder alerts;
  std::unique_ptr<Processor> p;
  std::unique_ptr<juce::AudioProcessorEditor> editor;

  void SetUp() override;
  void TearDown() override;
  // A test that prepares its instance first (a restored state) opens the editor itself.
  virtual bool Opens_at_start() const { return true; }

  void Open();    // createEditor, timer 0 stopped
  void Close();   // the editor goes; the instance plays on
  void Reopen();  // Close, then Open
  Com& hub() { return *p->p_com; }

  void Tick(int n = 1);  // heartbeat ticks
  void Deliver();        // dispatches the message thread's queue until nothing is pending

  // A control by component ID, searched in the root page, every page of the hub's table (a tab component
  // detaches its hidden pages) and the open floating windows; null when there is none.
  template <class T>
  T* Find(const juce::String& id) {
    return dynamic_cast<T*>(Find_component(id));
  }
  juce::Component* Find_component(const juce::String& id);
  // The same in any open editor's hub (a second instance's).
  static juce::Component* Find_in_hub(Com& hub, const juce::String& id);

  // As a user would; each delivers what it posted.
  void Click(const juce::String& id);                          // a button
  void Choose(const juce::String& id, int item_id);            // a combo's item
  void Move(const juce::String& id, double value);             // a slider, dragged
  void Move_range(const juce::String& id, double lower, double upper);  // both thumbs of a two-value slider
  void Type(const juce::String& id, const juce::String& text);  // a text field's new text, then return
  void Keys(const juce::String& id, const juce::String& text);  // one keystroke per character
  void Show_tabs(std::initializer_list<const char*> titles);    // each title's tab, in turn
  void Show_tab(int holder, const char* title);                 // that tab of page `holder`'s bar
  enum class Mouse_kind { move, down, drag, up, wheel };
  void Mouse(const juce::String& id, float x, float y, Mouse_kind kind);
  juce::Image Paint(const juce::String& id);  // the component painted into an image
  // A path field holds `path`, shows its file name and has the whole path as its tooltip.
  void Expect_path(const juce::String& id, const juce::String& path);

  // One block through the instance; returns its MIDI out.
  Midi_list Block(const Midi_list& midi = {});
  // One block of n samples through any instance (another one beside the editor's).
  static Midi_list Block_of(Processor& q, const Midi_list& midi, int n);
  // The editor painted into build/tests/gui/<edition>/<name>.png; returns the file.
  juce::File Picture(const juce::String& name);
};
