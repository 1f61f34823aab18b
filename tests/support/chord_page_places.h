#pragma once
// Where the chord page's controls lie in the editor, for the host tests that click them through the X
// server (the host cannot reach the plug-in's own components); the panel harness holds them to these places.
struct Editor_place {
  int x, y, width, height;
  int centre_x() const { return x + width / 2; }
  int centre_y() const { return y + height / 2; }
};
constexpr Editor_place Chords_tab_place{79, 510, 67, 30};   // "2 Chords" under "1 Temperaments"
constexpr Editor_place Record_chord_place{15, 590, 80, 20}; // "record" on "1 Save/Load", its first tab
constexpr Editor_place Play_chord_place{677, 590, 64, 20};  // "play"
