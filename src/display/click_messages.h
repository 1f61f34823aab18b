#pragma once
// The MIDI that clicks and the wheel on either note display queue into that display's own list. Each
// function takes the list's mutex itself (the block loop only try-locks it). Message thread only.
#include <mutex>
#include <vector>

#include "tuning/tuning.h"

class Processor;

// An edit-mode press whose release is still to come: the identity under which its note sounds.
struct Edit_press {
  int ch_in = -1;
  int key = -1;
};

// A plain click on a key: the note-on and controller 2 carrying the velocity, on the instance's input
// channel; a second click on the same key ends the note through the receiving pre-filter. With the
// pre-filter off that second note-on would be refused as a duplicate, so a click on a key this instance
// sounds on that channel queues the note's release instead.
void Queue_key_click(Processor& p, int key, int vel, Midi_list& list, std::mutex& mtx);
// An edit-mode press: the controller-form note-on group of an absolute lattice position, whatever the
// position-code mode, so that its release finds the note; `press` remembers its channel and key. A
// remembered press whose release has not come is ended first.
void Queue_edit_press(Processor& p, const std::vector<int>& position, int vel, Edit_press& press, Midi_list& list,
                      std::mutex& mtx);
// The release of the remembered press, in the same form; nothing when no press waits.
void Queue_edit_release(Processor& p, Edit_press& press, Midi_list& list, std::mutex& mtx);
// The wheel over a sounding note: controller 9 names the note's output channel, controller 2 carries
// its new velocity, both on the note's input channel.
void Queue_note_velocity(const Note& note, int wheel, Midi_list& list, std::mutex& mtx);

// One wheel step (+1 or -1) of a note's velocity (1..127) and of the instance's intensity (0..127).
int Wheel_velocity(int vel, int wheel);
int Wheel_intensity(int intensity, int wheel);
