#pragma once
// The two log windows: a code editor on one of the hub's documents, which the heartbeat fills (the MIDI
// monitor's text) or the presence pass replaces (the users of the network link).
#include <juce_gui_extra/juce_gui_extra.h>

#include <memory>

#include "gui/windows/floating_window.h"

class Code_window : public Floating_window {
 public:
  // Opens on `document`, whose text becomes a line feed, "Code Editor" and a line feed until the next
  // refresh.
  Code_window(Com* p_com, int slot, juce::CodeDocument& document);
  ~Code_window() override;
  void resized() override;  // the editor covers the whole window, whatever its size

  std::unique_ptr<juce::CodeEditorComponent> editor;
};

// Window 0, "MM messages", on doc_Tuning_s_MM.
class TCanvas_Tuning_s_MM : public Code_window {
 public:
  explicit TCanvas_Tuning_s_MM(Com* p_com);
};

// Window 1, "users", on doc_Tuning_s_EC.
class TCanvas_Tuning_s_EC : public Code_window {
 public:
  explicit TCanvas_Tuning_s_EC(Com* p_com);
};
