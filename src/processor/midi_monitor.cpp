// The MIDI monitor: the messages that pass the block's print points, as text in the GUI-side tuning's
// s_MM, which the monitor window shows. Built only while a print switch is on.
#include <algorithm>
#include <cstdio>
#include <sstream>

#include "processor/PluginProcessor.h"
#include "processor/message_storage.h"

void Processor::Print_Midi_Messages(const Midi_list& list, const char* title) {
  if (list.empty()) return;
  int index = -1;
  {
    std::lock_guard<std::mutex> lock(mtx_lirvane);
    const auto it = std::find(L_processors.begin(), L_processors.end(), this);
    if (it != L_processors.end()) index = int(it - L_processors.begin());
  }
  std::ostringstream lines;
  int n_lines = 0;
  const double seconds =
      double(std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - time_block).count()) /
      1e9;
  for (const Midi_message& m : list) {
    const bool breath = m.size() >= 2 && (m[0] & 0xF0) == 0xB0 && (m[1] == 2 || m[1] == 34);
    if (Switch_value(tuning->opt_MM_filter) == 1 && breath) continue;
    char hex[4];
    for (unsigned char b : m) {
      std::snprintf(hex, sizeof hex, "%02x,", b);
      lines << hex;
    }
    lines << '\t' << seconds << '\n';
    ++n_lines;
  }
  if (n_lines == 0) return;
  std::ostringstream text;
  text << "----------------------\n\n"
       << title << ", list of messages of size =" << list.size() << ",  plugin:" << index << '\n'
       << lines.str();
  Tuning& t = *tuning;
  std::unique_lock<std::mutex> lock(t.mtx_s_MM, std::try_to_lock);
  if (!lock.owns_lock()) return;  // the monitor never delays the block: the text is lost
  if (t.s_MM.size() > 10000) t.s_MM.erase(0, t.s_MM.size() - 9000);
  t.s_MM += text.str();
  t.refresh_MM.exchange(1);
}

void Processor::Print_Midi_Messages(const juce::MidiBuffer& buffer, const char* title) {
  Midi_list list;
  for (const auto event : buffer) {
    mess_event.assign(event.data, event.data + event.numBytes);
    list.push_back(mess_event);
  }
  Print_Midi_Messages(list, title);
}

void Processor::Copy_L_midi_messages(const Midi_list& from, Midi_list& to) {
  for (const Midi_message& m : from) Append_message(to, m.data(), m.size());
}
