#pragma once
// In-process instances for the note treatment and block loop tests, and the expected note groups written
// byte by byte from the message format (not from the code under test).
#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <sstream>
#include <thread>
#include <vector>

#include "instance_fixture.h"
#include "processor/PluginProcessor.h"
#include "processor/manager.h"

using Bytes = std::vector<unsigned char>;
using Messages = std::vector<Bytes>;

// One host block of n samples; the MIDI it gives back.
inline Messages block(Processor& p, const Messages& in, int n = 64) {
  juce::AudioBuffer<float> audio(2, n);
  audio.clear();
  juce::MidiBuffer midi;
  for (const Bytes& m : in) midi.addEvent(m.data(), int(m.size()), 0);
  p.processBlock(audio, midi);
  Messages out;
  for (const auto e : midi) out.emplace_back(e.data, e.data + e.numBytes);
  return out;
}

struct Notes_test : Instance_test {
  // Every message through the note treatment; all results in order.
  static Messages treat(Processor& p, const Messages& in) {
    Midi_list out;
    for (Bytes m : in) p.Treatment_midi_message(m, out);
    return Messages(out.begin(), out.end());
  }
  static std::string lines(Processor& p) {
    std::ostringstream out, err;
    p.trace_queue.Print_pending(out, err);
    return out.str() + err.str();
  }
};

// Holds a mutex in another thread, as a producer would, for the lifetime of the object.
class Held_elsewhere {
 public:
  explicit Held_elsewhere(std::mutex& m) : holder([this, &m] {
      std::unique_lock<std::mutex> held(m);
      std::unique_lock<std::mutex> lock(state);
      locked = true;
      changed.notify_all();
      changed.wait(lock, [this] { return release; });
    }) {
    std::unique_lock<std::mutex> lock(state);
    changed.wait(lock, [this] { return locked; });
  }
  ~Held_elsewhere() {
    {
      std::lock_guard<std::mutex> lock(state);
      release = true;
    }
    changed.notify_all();
    holder.join();
  }

 private:
  std::mutex state;
  std::condition_variable changed;
  bool locked = false, release = false;
  std::thread holder;
};

inline unsigned char exp_byte(int e) { return static_cast<unsigned char>(e < 0 ? e + 128 : e); }

// The note-on group with the position code by controllers.
inline Messages on_group(int n, int ch_in, int key_in, std::vector<int> pos, int lead, int bend, int vel, int key_out) {
  const unsigned char cc = static_cast<unsigned char>(0xB0 + n);
  pos.resize(8, 0);
  Messages g = {{cc, 14, 3}};
  const unsigned char numbers[8] = {21, 22, 23, 24, 53, 54, 55, 56};
  for (int i = 0; i < 8; ++i) g.push_back({cc, numbers[i], exp_byte(pos[i])});
  g.push_back({cc, 15, static_cast<unsigned char>(ch_in)});
  g.push_back({cc, 35, static_cast<unsigned char>(key_in)});
  g.push_back({cc, 41, static_cast<unsigned char>(lead)});
  g.push_back({static_cast<unsigned char>(0xE0 + n), static_cast<unsigned char>(bend % 128),
               static_cast<unsigned char>(bend / 128)});
  g.push_back({cc, 2, static_cast<unsigned char>(vel)});
  g.push_back({static_cast<unsigned char>(0x90 + n), static_cast<unsigned char>(key_out), static_cast<unsigned char>(vel)});
  return g;
}

inline Messages off_group(int n, int ch_in, int key_in, int key_out) {
  const unsigned char cc = static_cast<unsigned char>(0xB0 + n);
  return {{cc, 14, 3},
          {cc, 15, static_cast<unsigned char>(ch_in)},
          {cc, 35, static_cast<unsigned char>(key_in)},
          {cc, 2, 0},
          {static_cast<unsigned char>(0x80 + n), static_cast<unsigned char>(key_out), 127}};
}

inline Messages operator+(Messages a, const Messages& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
