#pragma once
// The small widgets of the pages: the colour button, the change listener that runs a function (the tab
// bars' handlers), the path field and the pages' look and feel.
#include <juce_gui_extra/juce_gui_extra.h>

#include <functional>

class Com;

// A text button whose button colour is a setting. A click opens a colour selector in a call-out box; each
// colour picked there becomes the button's colour and then calls `callback` on the hub.
class ColourChangeButton : public juce::TextButton, public juce::ChangeListener {
 public:
  explicit ColourChangeButton(Com* p_com);
  ~ColourChangeButton() override;  // an open selector stops reporting to it and its box is dismissed
  void clicked() override;
  void changeListenerCallback(juce::ChangeBroadcaster* source) override;

  void (Com::*callback)() = nullptr;
  Com* p_com;

 private:
  juce::Component::SafePointer<juce::CallOutBox> box;
  juce::Component::SafePointer<juce::ColourSelector> selector;
};

// Runs `fn` on every change message of its broadcaster; stops listening before it goes.
class ChangeLambda : public juce::ChangeListener {
 public:
  explicit ChangeLambda(juce::ChangeBroadcaster* broadcaster);
  ~ChangeLambda() override;
  void changeListenerCallback(juce::ChangeBroadcaster*) override;

  std::function<void()> fn;
  juce::ChangeBroadcaster* broadcaster;
};

// A text field that holds a path: it shows the file's name from its start, in a smaller font when the name
// is wider than the field, the whole path in its tooltip (its description while it holds none), and the
// whole path while the user edits it, until return or the focus leaves.
class Path_field : public juce::TextEditor, private juce::TextEditor::Listener {
 public:
  Path_field(const juce::String& name, const juce::String& description);
  // Holds `path` and shows its name; sends no change message.
  void Show_path(const juce::String& path);
  // The path held, or the text being edited.
  juce::String Path() const { return editing ? getText() : path; }
  void focusGained(FocusChangeType cause) override;
  void resized() override;

 private:
  void Fit();  // the font in which the shown text fits the field
  void textEditorTextChanged(juce::TextEditor&) override { editing = true; }
  void textEditorReturnKeyPressed(juce::TextEditor&) override { Show_path(getText()); }
  void textEditorFocusLost(juce::TextEditor&) override { Show_path(Path()); }
  const juce::String description;
  const float normal_height = getFont().getHeight();  // the framework's own
  juce::String path;
  bool editing = false;  // the text is the whole path, being edited
};

// The pages' look: the framework's current one, with tab buttons drawn in the older style.
class CustomTabLookAndFeel : public juce::LookAndFeel_V4 {
 public:
  CustomTabLookAndFeel();
  void drawTabButton(juce::TabBarButton& button, juce::Graphics& g, bool is_mouse_over, bool is_mouse_down) override;
};

// A two-value slider's box then shows "lower | upper" (each as "%g" does), whatever value it asks about.
void Install_range_text(juce::Slider* slider);
