// The audio block loop: detection, the internal MIDI lists in their fixed order, the host's MIDI, each
// message through the note treatment, the test sequences, the internal synthesizer, the load meter, the
// network link's hand-off and the MIDI written back to the host. Steady blocks allocate nothing and never
// wait on a producer: every list another thread fills is only try-locked.
#include <algorithm>
#include <cstring>
#include <limits>

#include "composer/markov.h"
#include "display/netplot.h"
#include "display/tunplot.h"
#include "network/records.h"
#include "processor/PluginProcessor.h"
#include "processor/manager.h"
#include "processor/message_storage.h"
#include "processor/pitch.h"
#include "synth/dynsyn.h"
#include "synth/edsyn.h"
#include "synth/midi.h"

namespace {

constexpr int max_engine_message = 256;
constexpr float engine_unit = 1.0f / 134217728.0f;  // the engine's samples have 27 fractional bits

bool Link_sends(const Tuning& g) { return g.opt_external_connect == 1 && g.id_output != 10; }

// Appends one event at the block's start, after the buffer's last. The framework's addEvent looks for the
// place from the first event on, so a block of many events (a synthesizer's whole setting, 224 messages)
// costs the square of their number; a channel message is laid out here as the buffer keeps its events
// (sample position, size, bytes), anything else goes through addEvent.
void Append_at_start(juce::MidiBuffer& out, const unsigned char* bytes, int n) {
  if (n <= 0) return;
  if (bytes[0] < 0x80 || bytes[0] >= 0xF0 || juce::MidiMessage::getMessageLengthFromFirstByte(bytes[0]) != n) {
    out.addEvent(bytes, n, 0);
    return;
  }
  const juce::int32 time = 0;
  const juce::uint16 size = static_cast<juce::uint16>(n);
  out.data.addArray(reinterpret_cast<const juce::uint8*>(&time), int(sizeof time));
  out.data.addArray(reinterpret_cast<const juce::uint8*>(&size), int(sizeof size));
  out.data.addArray(bytes, n);
}

}  // namespace

bool Processor::Take_messages(Midi_list& list, std::mutex* mtx, const char* busy, std::size_t limit, Midi_list& to) {
  std::unique_lock<std::mutex> lock;  // the detector's list (no mutex) is filled on this thread only
  if (mtx) {
    lock = std::unique_lock<std::mutex>(*mtx, std::try_to_lock);
    if (!lock.owns_lock()) {
      trace_queue.Printf(false, "%s", busy);
      return false;  // the list waits for a later block
    }
  }
  Move_first_messages(list, to, limit);
  return true;
}

void Processor::Drain_source(Midi_list& list, std::mutex* mtx, int print, const char* title, const char* busy) {
  // All the list holds, counted under its lock (the producer may be adding to it now).
  constexpr std::size_t all = std::numeric_limits<std::size_t>::max();
  if (!Take_messages(list, mtx, busy, all, L_midi_in) || L_midi_in.empty()) return;
  // Printed after the producer's lock is released: the print takes mtx_lirvane.
  if (print == 1) Print_Midi_Messages(L_midi_in, title);
  Recycle_messages(L_midi_out);
  for (Midi_message& m : L_midi_in) Treatment_midi_message(m, L_midi_out);
  Recycle_messages(L_midi_in);
  Emit_results(true);
}

void Processor::Drain_link(int print) {
  // A peer can send far more than one block can treat. A block takes at most link_batch received
  // messages and treats them while link_budget lasts; what is left waits in order, here and then in
  // EC_in (where the receiver keeps at most EC_in_limit), for the next blocks. One message at least is
  // treated in every block, so the list always moves on.
  constexpr std::size_t link_batch = 64;
  constexpr auto link_budget = std::chrono::microseconds(50);
  const auto start = std::chrono::steady_clock::now();
  const std::size_t carried = L_midi_EC_carry.size();
  if (carried < link_batch &&
      Take_messages(tuning1->EC_in, &tuning1->mtx_EC_in, "try_lock fails", link_batch - carried, L_midi_in)) {
    // Printed once, when taken, after the receiver's lock is released (the print takes mtx_lirvane).
    if (print == 1 && !L_midi_in.empty()) Print_Midi_Messages(L_midi_in, "MMEC: internal midi messages from EC_in");
    Move_messages(L_midi_in, L_midi_EC_carry);
  }
  if (L_midi_EC_carry.empty()) return;
  Recycle_messages(L_midi_out);
  std::size_t treated = 0;
  while (treated < L_midi_EC_carry.size() &&
         (treated == 0 || std::chrono::steady_clock::now() - start < link_budget))
    Treatment_midi_message(L_midi_EC_carry[treated++], L_midi_out);
  Move_first_messages(L_midi_EC_carry, L_midi_in, treated);
  Recycle_messages(L_midi_in);
  if (tuning1->opt_mute_EC == 1) {
    std::size_t kept = 0;
    for (Midi_message& m : L_midi_out) {
      if (m.size() == 3 && (m[0] & 0xF0) == 0x90)
        L_midi_in.push_back(std::move(m));
      else
        std::swap(L_midi_out[kept++], m);
    }
    L_midi_out.resize(kept);
    Recycle_messages(L_midi_in);
  }
  Emit_results(false);
}

void Processor::Emit_results(bool to_link) {
  // Results of MIDI received over the link are never sent back to it.
  if (to_link && Link_sends(*tuning)) Copy_L_midi_messages(L_midi_out, L_midi_EC_out);
  Move_messages(L_midi_out, L_block);
}

void Processor::Synth_input(int choice, const unsigned char* bytes, int n) {
  if (choice == 1) {
    if (midisyn.ops->midi) midisyn.ops->midi(midisyn.instance, bytes, std::size_t(n));
  } else {
    Append_message(dynsyn->L_midi_messages, bytes, std::size_t(n));
  }
}

void Processor::Release_engine() {
  if (!midisyn.ops->midi) return;
  // The engine ignores the channel-mode controllers (120-127): every key is ended one by one.
  for (int ch = 0; ch < 16; ++ch) {
    const unsigned char status = static_cast<unsigned char>(0xB0 + ch);
    for (unsigned char pedal : {64, 65}) {
      const unsigned char off[3] = {status, pedal, 0};
      midisyn.ops->midi(midisyn.instance, off, 3);
    }
    for (int key = 0; key < 128; ++key) {
      const unsigned char off[3] = {static_cast<unsigned char>(0x80 + ch), static_cast<unsigned char>(key), 0};
      midisyn.ops->midi(midisyn.instance, off, 3);
    }
  }
}

void Processor::Synth_stage(juce::AudioBuffer<float>& buffer) {
  const Tuning& g = *tuning;
  const int choice = tuning1->opt_syn;
  // Leaving the wavetable engine: it is fed no more, so whatever it holds is released now, or it would
  // sound on when it is chosen again.
  if (choice != 1 && engine_fed && midisyn.started) Release_engine();
  engine_fed = choice == 1 && midisyn.started;
  if (choice < 1 || midisyn.started == 0) {
    buffer.clear();
    return;
  }
  if (Switch_value(g.verbose_MMms1) == 1) Print_Midi_Messages(Block_messages(), "MMms1: Input1 of midisyn");
  for (const Midi_list* list : {&L_block_test, &L_block})
    for (const Midi_message& m : *list)
      if (!m.empty() && m.size() <= std::size_t(max_engine_message)) Synth_input(choice, m.data(), int(m.size()));
  if (choice != 1) Recycle_messages(dynsyn->L_midi_messages);

  {
    std::unique_lock<std::mutex> lock(edsyn->mtx_L_midi_messages, std::try_to_lock);
    if (lock.owns_lock()) Move_messages(edsyn->L_midi_messages, L_midi_in);
  }
  if (!L_midi_in.empty()) {
    if (Switch_value(g.verbose_MMms2) == 1)
      Print_Midi_Messages(L_midi_in, "MMms2: Input2 (internal messages) of midisyn");
    if (verbose) trace_queue.Printf(false, " Processor:: edsyn->L_midi_messages.size()=%d", int(L_midi_in.size()));
    for (const Midi_message& m : L_midi_in) {
      if (m.size() > std::size_t(max_engine_message))
        trace_queue.Printf(false, "Midi message is too long in processBlock(), ignored.");
      else if (!m.empty())
        Synth_input(choice, m.data(), int(m.size()));
    }
    if (choice != 1) Recycle_messages(dynsyn->L_midi_messages);
    Recycle_messages(L_midi_in);
  }

  buffer.clear();
  if (choice != 1 || !midisyn.ops->run || engine_block_frames <= 0) return;
  // The engine's buffers hold engine_block_frames samples: a longer host block is rendered in chunks.
  const int n = buffer.getNumSamples();
  const int channels = std::min(buffer.getNumChannels(), engine_outputs);
  for (int pos = 0; pos < n; pos += engine_block_frames) {
    const int len = std::min(engine_block_frames, n - pos);
    for (int ch = 0; ch < engine_outputs; ++ch) std::memset(midisyn.buffers[ch], 0, sizeof(int32_t) * std::size_t(len));
    midisyn.ops->run(midisyn.instance, nullptr, midisyn.buffers, len);
    for (int ch = 0; ch < channels; ++ch) {
      float* out = buffer.getWritePointer(ch, pos);
      const int32_t* in = midisyn.buffers[ch];
      for (int i = 0; i < len; ++i) out[i] = float(in[i]) * engine_unit;
    }
  }
}

void Processor::Hand_off_to_link() {
  const Tuning& g = *tuning;
  if (!Link_sends(g) || L_midi_EC_out.empty()) {
    Recycle_messages(L_midi_EC_out);
    return;
  }
  if (g.EC_x == nullptr) {
    trace_queue.Printf(false, "We can not send, because EC_x is nullptr");
    Recycle_messages(L_midi_EC_out);
    return;
  }
  std::unique_lock<std::mutex> lock(mtx_L_bytes, std::try_to_lock);
  if (!lock.owns_lock()) {
    trace_queue.Printf(false, "mtx_L_bytes.try_lock() failed in PluginProcessor.cc");
    return;  // the results wait for the next block
  }
  int dropped = 0;
  // A record's length is one byte, and a full buffer takes no partial record.
  for (const Midi_message& m : L_midi_EC_out)
    if (!EC_append_record(L_bytes, EC_record_midi, m.data(), m.size())) ++dropped;
  lock.unlock();
  Recycle_messages(L_midi_EC_out);
  if (dropped) trace_queue.Printf(false, "network link: %d messages not queued (buffer full or too long)", dropped);
  if (g.EC_sender) Link_wake_sender(g.EC_sender);
}

Midi_list Processor::Block_messages() const {
  Midi_list all(L_block_test);
  all.insert(all.end(), L_block.begin(), L_block.end());
  return all;
}

void Processor::Write_output(juce::MidiBuffer& out) {
  out.clear();
  const int transform = tuning1->opt_transform_midi_out;
  for (const Midi_list* list : {&L_block_test, &L_block})
    for (const Midi_message& m : *list) {
      if ((transform == 1 || transform == 2) && m.size() == 3 && (m[0] & 0xF0) == 0xB0 && m[1] == 2) {
        const unsigned char converted[3] = {m[0], static_cast<unsigned char>(transform == 1 ? 11 : 7), m[2]};
        Append_at_start(out, converted, 3);
      } else {
        Append_at_start(out, m.data(), int(m.size()));
      }
    }
}

void Processor::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& host_midi) {
  if (verbose) trace_queue.Printf(false, " void Processor::processBlock ()");
  const auto start = std::chrono::steady_clock::now();
  const Tuning& g = *tuning;
  if (Switch_value(g.verbose_MM1) == 1) Print_Midi_Messages(host_midi, "MM1. Input. Begin of processBlock");
  if (Switch_value(g.opt_trivial_midi_transmit) == 1) {
    if (Switch_value(g.verbose_MM3) == 1)
      Print_Midi_Messages(host_midi, "MM3. Ouput. End of processblock. With opt_trivial_midi_transmit = 1");
    return;
  }
  if (verbose) {
    trace_queue.Printf(false, " numInputChannels=%d   numOutputChannels=%d", getTotalNumInputChannels(),
                       getTotalNumOutputChannels());
    trace_queue.Printf(false, "Processor.cc, we have nch_a=%d", buffer.getNumChannels());
  }
  const int n = buffer.getNumSamples();
  const double fs = getSampleRate();

  {
    // The detector was prepared for the host's largest block: a longer one is fed to it in pieces.
    const int piece = getBlockSize() > 0 ? getBlockSize() : std::max(n, 1);
    const float* x = buffer.getNumChannels() > 0 ? buffer.getReadPointer(0) : nullptr;
    const int ch = std::clamp(tuning1->ch_in, 0, 15);
    std::lock_guard<std::mutex> lock(mtx_pitch1);
    for (int pos = 0; pos < n; pos += piece)
      pitch1->Detect_pitch(x ? x + pos : nullptr, std::min(piece, n - pos), fs, ch);
  }

  Drain_source(pitch1->L_midi, nullptr, Switch_value(g.verbose_MMpitch1),
               "MMpitch1: internal midi messages from pitch1", nullptr);
  Drain_source(tunplot->L_midi, &tunplot->mtx_midi, Switch_value(g.verbose_MMtunplot),
               "MMtunplot: internal midi messages from tunplot", "tunplot try_lock fails");
  Drain_source(netplot->L_midi, &netplot->mtx_midi, Switch_value(g.verbose_MMnetplot),
               "MMnetplot: internal midi messages from netplot", "netplot try_lock fails");
  Drain_source(musician->L_midi, &musician->mtx_midi, Switch_value(g.verbose_MMmusician),
               "MMmusician: internal midi messages from musician", "musician try_lock fails");
  Drain_source(manager->L_midi, &manager->mtx_L_midi, Switch_value(g.verbose_MMmanager),
               "MMmanager: internal midi messages from manager", "try_lock fails");
  Drain_source(tuning->L_midi, &tuning->mtx_L_midi, Switch_value(g.verbose_MMtuning),
               "MMtuning: internal midi messages from tuning", "try_lock fails");
  Drain_source(tuning1->L_midi, &tuning1->mtx_L_midi, Switch_value(g.verbose_MMtuning1),
               "MMtuning1: internal midi messages from tuning1", "try_lock fails");
  source_midi = 1;  // the selector's range setting and sound controllers pass from this source only
  Drain_source(midi->L_midi_messages, &midi->mtx_L_midi_messages, Switch_value(g.verbose_MMmidi),
               "MMmidi: internal midi messages from midi", "try_lock fails");
  source_midi = 0;
  if (g.opt_external_connect != 0 && g.id_input != 10) Drain_link(Switch_value(g.verbose_MMEC));

  if (Switch_value(g.verbose_MM2) == 1) Print_Midi_Messages(L_block, "MM2. Input. Middle of processBlock");

  for (const auto event : host_midi) {
    if (verbose) trace_queue.Printf(false, ".");
    if (Switch_value(g.opt_scan_midicontrol) == 1 && Midi_control_filter(event.data, event.numBytes)) continue;
    mess_host.assign(event.data, event.data + event.numBytes);
    Recycle_messages(L_midi_out);
    Treatment_midi_message(mess_host, L_midi_out);
    Emit_results(true);
  }

  Test_sequences(L_block_test, fs, n);
  Synth_stage(buffer);
  Load_meter(start, fs, n);
  Hand_off_to_link();
  Write_output(host_midi);
  if (Switch_value(g.verbose_MM3) == 1) Print_Midi_Messages(host_midi, "MM3. Ouput. End of processblock.");
  Recycle_messages(L_block_test);
  Recycle_messages(L_block);
}
