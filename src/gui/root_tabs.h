#pragma once
// The root bar's tab titles and the centres of their buttons in the editor (x, y), where a host clicks
// them; the panel's tree test checks the centres against the drawn bar.
constexpr const char* root_tab_titles[4] = {"1 Temperaments", "2 Midi", "3 Audio", "8 For developpers"};
constexpr int root_tab_centres[4][2] = {{64, 485}, {159, 485}, {220, 485}, {320, 485}};
// The centre of "Reset all notes".
constexpr int reset_all_notes_centre[2] = {446, 20};
