#pragma once
// The root bar's tab titles and the centres of their buttons in the editor (x, y), where a host clicks
// them; the panel's tree test checks the centres against the drawn bar.
constexpr const char* root_tab_titles[4] = {"1 Temperaments", "2 Midi", "3 Audio", "8 For developpers"};
constexpr int root_tab_centres[4][2] = {{64, 485}, {159, 485}, {220, 485}, {320, 485}};
// The centre of "Reset all notes".
constexpr int reset_all_notes_centre[2] = {446, 20};
// Where the access code is typed: the "3 Display settings" tab of "1 Temperaments", then page 7's password
// field in it; and a point of the pitch view inside the root page, away from its gauges.
constexpr int display_settings_tab_centre[2] = {250, 525};
constexpr int password_field_centre[2] = {124, 600};
constexpr int pitch_view_point[2] = {262, 300};
