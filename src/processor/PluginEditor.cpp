#include "processor/PluginEditor.h"

#include <iostream>
#include <sstream>
#include <thread>

#include "gui/com.h"
#include "gui/page_base.h"
#include "processor/PluginProcessor.h"

Editor::Editor(Processor& p) : juce::AudioProcessorEditor(&p), processor(p) {
  if (verbose) {
    std::ostringstream id;
    id << std::this_thread::get_id();
    std::cout << "---------------------\nEditor::Editor() \nEditor(), this_thread::get_id()=" << id.str() << std::endl;
  }
}

Editor::~Editor() {
  if (verbose) std::cout << "Editor::~Editor() \n---------------------" << std::endl;
  // Through the instance's gate: an LV2 host closes the editor on its own thread while the plug-in's
  // message thread may be running a job of the instance.
  const Message_thread_hold hold;
  processor.jobs->Locked([this] {
    processor.p_com = nullptr;
    delete p_com;
    p_com = nullptr;
  });
}

void Editor::paint(juce::Graphics& g) {
  if (verbose) std::cout << "Editor::paint() " << std::endl;
  g.fillAll(getLookAndFeel().findColour(juce::ResizableWindow::backgroundColourId));
  g.setColour(juce::Colours::white);
  g.setFont(15.0f);
  if (verbose) std::cout << "End of Editor::paint() " << std::endl;
}

void Editor::resized() {
  if (verbose) std::cout << "Editor::resized() " << std::endl;
  if (p_com && p_com->page[0]) p_com->page[0]->setBounds(0, 0, getWidth(), getHeight());
  setSize(width, height);
  if (verbose) std::cout << "End of Editor::resized() " << std::endl;
}
