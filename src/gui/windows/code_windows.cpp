/*
 * Puts a code editor over a floating window and ties each of the two log windows to its slot and
 * hub document.
 */
#include "gui/windows/code_windows.h"

#include "gui/com.h"

Code_window::Code_window(Com* p_com_, int slot_, juce::CodeDocument& document)
    : Floating_window(p_com_, slot_, window_texts[std::size_t(slot_)].title) {
  // The editor refers to the hub's document without copying it, so the document must outlive the
  // window.
  editor = std::make_unique<juce::CodeEditorComponent>(document, nullptr);
  editor->loadContent("\nCode Editor\n");
  editor->setVisible(true);
  addChildComponent(*editor);
  if (resizableCorner) resizableCorner->toFront(false);  // the editor would hide the resizer
  // The base constructor set the size before the editor existed, so the editor is laid out here.
  resized();
}

Code_window::~Code_window() { editor.reset(); }

void Code_window::resized() {
  Floating_window::resized();
  if (editor) editor->setBounds(0, 0, getWidth(), getHeight());
}

TCanvas_Tuning_s_MM::TCanvas_Tuning_s_MM(Com* p_com_) : Code_window(p_com_, Slot_Tuning_s_MM, p_com_->doc_Tuning_s_MM) {}

TCanvas_Tuning_s_EC::TCanvas_Tuning_s_EC(Com* p_com_) : Code_window(p_com_, Slot_Tuning_s_EC, p_com_->doc_Tuning_s_EC) {}
