/*
 * Turns clicks and wheel turns into raw MIDI and appends it to the caller's list while holding the
 * caller's mutex. An edit press and its release are a pair joined by Edit_press: the press stores
 * the channel and key its note sounds under, and the release uses them, then resets the struct.
 * The wheel functions are pure arithmetic.
 */
#include "display/click_messages.h"

#include "processor/PluginProcessor.h"
#include "processor/note_messages.h"
#include "tuning/lirvane.h"

void Queue_key_click(Processor& p, int key, int vel, Midi_list& list, std::mutex& mtx) {
  const Tuning& t = *p.tuning;
  const int ch = t.ch_in;
  const bool sounds = t.opt_pre_filter == 0 && p.lattice->Find_note(ch, key, p.owner_id) >= 0;
  std::lock_guard<std::mutex> lock(mtx);
  if (sounds) {
    const auto release = Release_bytes(ch, key);
    list.emplace_back(release.begin(), release.end());
    list.push_back({Status(0xB0, ch), 2, 0});
    return;
  }
  list.push_back({Status(0x90, ch), Data_byte(key), Data_byte(vel)});
  list.push_back({Status(0xB0, ch), 2, Data_byte(vel)});
}

void Queue_edit_press(Processor& p, const std::vector<int>& position, int vel, Edit_press& press, Midi_list& list,
                      std::mutex& mtx) {
  const Tuning& t = *p.tuning;
  std::lock_guard<std::mutex> lock(mtx);
  // A press whose release has not been handled yet ends first: its note would sound on.
  if (press.key >= 0) p.Add_STM_message_note_off(0, press.ch_in, press.key, 0, press.key, list);
  p.Add_STM_message_note_on(t.ch_in, position, t.leader, vel, list);
  // The release must use the channel of the press, even if t.ch_in has changed by then.
  press.ch_in = t.ch_in;
  press.key = list.back()[1];  // the key of the group's note-on, under which the note sounds
}

void Queue_edit_release(Processor& p, Edit_press& press, Midi_list& list, std::mutex& mtx) {
  if (press.key < 0) return;
  {
    std::lock_guard<std::mutex> lock(mtx);
    p.Add_STM_message_note_off(0, press.ch_in, press.key, 0, press.key, list);
  }
  press = Edit_press{};
}

void Queue_note_velocity(const Note& note, int wheel, Midi_list& list, std::mutex& mtx) {
  std::lock_guard<std::mutex> lock(mtx);
  list.push_back({Status(0xB0, note.ch_in), 9, Data_byte(note.ch_out)});
  list.push_back({Status(0xB0, note.ch_in), 2, Data_byte(Wheel_velocity(note.vel, wheel))});
}

// Steps of 5 held within 1..127: 6 down gives 1, 7 gives 2, 122 up gives 127. A wheel of 0 counts
// as up.
int Wheel_velocity(int vel, int wheel) {
  if (wheel < 0) return vel < 7 ? 1 : vel - 5;
  return vel < 122 ? vel + 5 : 127;
}

// Unlike a velocity, an intensity can reach 0: 5 down gives 0, 6 gives 1.
int Wheel_intensity(int intensity, int wheel) {
  if (wheel < 0) return intensity < 6 ? 0 : intensity - 5;
  return intensity < 122 ? intensity + 5 : 127;
}
