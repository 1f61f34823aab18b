#pragma once
// The GUI hub of one open editor. It keeps the editor and the instance's GUI-side model objects, gives each
// of them a pointer back to itself while it lives, owns the root page (and through it every page and
// control), runs the heartbeat every 100 ms and brings the controls up to date from the model. A control
// member is named after the setting key it shows and is null until its page builds it, so every use tests
// it. Message thread only.
#include <juce_gui_extra/juce_gui_extra.h>

#include <array>
#include <memory>
#include <string>

#include "utils/file_chooser.h"


class DynSyn;
class EdSyn;
class Editor;
class Gated_timer;
class Lirvane;
class Manager;
class Markov;
class Midi;
class Musician;
class Netplot;
class Page_base;
class Path_field;
class Pitch;
class Tuning;
class Tunplot;
struct link_hub_ops;
struct manager_hub_ops;
struct markov_hub_ops;
struct selector_hub_ops;
struct tuning_panel_ops;

// The model code's calls into the hub, installed when the plug-in loads: the tuning engine's (defined
// beside it), the instrument selectors' (synth/selector_hub_plugin.cpp) and the manager's (gui/hub_tables.cpp).
extern const tuning_panel_ops tuning_panel_plugin;
// The network link's calls (network/link_plugin.cpp).
extern const link_hub_ops link_hub_plugin;
extern const selector_hub_ops selector_hub_plugin;
extern const manager_hub_ops manager_hub_plugin;
// The composer's calls (gui/composer_hub.cpp).
extern const markov_hub_ops markov_hub_plugin;

class Com {
 public:
  static constexpr int N_pages = 51;
  static constexpr int heartbeat_ms = 100;

  Com(Editor* editor, Tuning* tuning, Lirvane* lattice, Manager* manager, Pitch* pitch, Tunplot* tunplot,
      Netplot* netplot, Markov* markov, Musician* musician, EdSyn* edsyn, Midi* midi, DynSyn* dynsyn);
  ~Com();
  Com(const Com&) = delete;
  Com& operator=(const Com&) = delete;

  // The heartbeat (gui/heartbeat.cpp); any id but 0 does nothing. The framework's timer is not a base of
  // the hub: an LV2 host may delete the editor on its own thread while the plug-in's message thread is
  // about to call back, so the hub's timer runs through the instance's gate and stops, waiting for a
  // running tick, before the hub goes.
  void timerCallback(int id);
  void Stop_heartbeat();
  bool Heartbeat_running() const { return heartbeat != nullptr; }

  // Refreshes from the model (Met_a_jour_, gui/refresh.cpp). Each returns at once when its control does
  // not exist. Combos are refilled from their list and select the clamped index; number texts are written
  // in the C locale; sliders are set only when they differ, notifying asynchronously.
  void Met_a_jour_Tuning_temperament();
  void Met_a_jour_Tuning_opt_select();
  void Met_a_jour_Tuning_d_pitch();
  void Met_a_jour_Tuning_adjust_pitch_dt();
  void Met_a_jour_Tuning_d_key();
  void Met_a_jour_Tuning_adjust_key_dt();
  void Met_a_jour_Tuning_I_key_min();
  void Met_a_jour_Tuning_I_key_max();
  void Met_a_jour_Manager_c_stab_shift();
  void Met_a_jour_Manager_chord();
  void Met_a_jour_Manager_chord_name();
  void Met_a_jour_Manager_vel_chord();
  void Met_a_jour_Tunplot_o_min();
  void Met_a_jour_Netplot_o_min();
  void Met_a_jour_Tunplot_width_forest();
  void Met_a_jour_EdSyn_choix_category();
  void Met_a_jour_EdSyn_choix_name();
  void Met_a_jour_EdSyn_choix_PC();
  void Met_a_jour_Midi_choix_synthe();
  void Met_a_jour_Midi_choix_bank();
  void Met_a_jour_Midi_choix_category();
  void Met_a_jour_Midi_choix_name();
  void Met_a_jour_Midi_choix_MSB();
  void Met_a_jour_Midi_choix_LSB();
  void Met_a_jour_Midi_choix_PC();
  // The six controls of the external synthesizer's selection, enabled only while a synthesizer is chosen.
  void Enable_Midi_selection(bool enable);
  // The seven internal-synthesizer controls, enabled only for the wavetable synthesizer (opt_syn 1).
  void Enable_EdSyn_controls(bool enable);

  // Colour callbacks (gui/widgets.cpp): the button's colour into the model, then the views redraw.
  void Process_message_Tuning_col();
  void Process_message_Tunplot_C_forest();
  void Process_message_Netplot_C_forest();
  void Process_message_Netplot_C_bg();
  void Process_message_Netplot_C_l();
  void Process_message_Netplot_C_ps();
  void Process_message_Netplot_C_ps2();
  void Process_message_Netplot_C_text();
  void Process_message_Netplot_C_select();
  void Process_message_Netplot_C_vs();
  void Process_message_Netplot_C_vol();
  void Process_message_Netplot_C_ann2();
  void Process_message_Netplot_C_ann3();
  // Text installers of the two-value sliders: the box shows "lower | upper".
  void Process_message_Tunplot_o_min();
  void Process_message_Netplot_o_min();
  void Process_message_Netplot_x_min();
  void Process_message_Netplot_y_min();
  void Process_message_Netplot_z_min();
  void Process_message_Tuning_shift_key_min();
  // The chord-list file (gui/chords_file.cpp): the dialog, and its completion that stores the path and
  // exports or imports by the manager's opt_export_chords; "Select file" opens the dialog of that direction.
  void Process_message_Manager_chords_file(File_dialog kind);
  void Select_chords_file();
  void Chords_file_chosen(const std::string& path);
  void Export_chords();
  void Import_chords();

  int verbose = 0;
  Tuning* tuning;
  Lirvane* lattice;
  Manager* manager;
  Pitch* pitch;
  Tunplot* tunplot;
  Netplot* netplot;
  Markov* markov;
  Musician* musician;
  EdSyn* edsyn;
  Midi* midi;
  DynSyn* dynsyn;

  Editor* editor = nullptr;
  // page[N] is the page class numbered N, set by its constructor; page[0] is the root page, the only one
  // the hub deletes itself.
  std::array<Page_base*, N_pages> page{};

  // Toggles.
  juce::Button* Tuning_leader = nullptr;
  juce::Button* Tuning_Edit_Temperament = nullptr;
  juce::Button* Tuning_freeze_mode = nullptr;
  juce::Button* Tuning_hold = nullptr;
  juce::Button* Tunplot_edit_forest = nullptr;
  juce::Button* Tunplot_opt_staff = nullptr;
  juce::Button* Netplot_opt_forest = nullptr;
  juce::Button* Tuning_opt_external_connect = nullptr;  // the network link's switch
  // Combo boxes with fixed items.
  juce::ComboBox* Tuning_N_keys = nullptr;
  juce::ComboBox* Tuning_opt_candidate = nullptr;
  juce::ComboBox* Tuning_opt_avoid_same = nullptr;
  juce::ComboBox* Tuning_opt_syn = nullptr;
  juce::ComboBox* Tuning_id_input = nullptr;   // the link's ids, enabled while it is connected
  juce::ComboBox* Tuning_id_output = nullptr;
  // Combo boxes refilled from a list.
  juce::ComboBox* Tuning_temperament = nullptr;
  juce::ComboBox* Tuning_I_key_min = nullptr;
  juce::ComboBox* Tuning_I_key_max = nullptr;
  juce::ComboBox* Manager_chord = nullptr;
  juce::ComboBox* EdSyn_choix_category = nullptr;
  juce::ComboBox* EdSyn_choix_name = nullptr;
  juce::ComboBox* Midi_choix_synthe = nullptr;
  juce::ComboBox* Midi_choix_bank = nullptr;
  juce::ComboBox* Midi_choix_category = nullptr;
  juce::ComboBox* Midi_choix_name = nullptr;
  // Sliders.
  juce::Slider* Tuning_E_n3 = nullptr;
  juce::Slider* Tuning_E_n5 = nullptr;
  juce::Slider* Tuning_E_n7 = nullptr;
  juce::Slider* Tuning_E_n11 = nullptr;
  juce::Slider* Tuning_E_n13 = nullptr;
  juce::Slider* Tuning_N_res = nullptr;
  juce::Slider* Tuning_best_reson = nullptr;
  juce::Slider* Tuning_opt_restrict_D = nullptr;
  juce::Slider* Manager_vel_chord = nullptr;
  juce::Slider* Pitch_pos = nullptr;  // the slide-flute servo position
  juce::Slider* Tunplot_width_forest = nullptr;
  juce::Slider* EdSyn_choix_PC = nullptr;
  juce::Slider* EdSyn_choix_volume = nullptr;
  juce::Slider* EdSyn_choix_reverb = nullptr;
  juce::Slider* EdSyn_choix_chorus = nullptr;
  juce::Slider* EdSyn_choix_sature = nullptr;
  juce::Slider* Midi_choix_MSB = nullptr;
  juce::Slider* Midi_choix_LSB = nullptr;
  juce::Slider* Midi_choix_PC = nullptr;
  // Two-value sliders, named after their lower key.
  juce::Slider* Tuning_shift_key_min = nullptr;
  juce::Slider* Tunplot_o_min = nullptr;
  juce::Slider* Netplot_o_min = nullptr;
  juce::Slider* Netplot_x_min = nullptr;
  juce::Slider* Netplot_y_min = nullptr;
  juce::Slider* Netplot_z_min = nullptr;
  // Text fields.
  juce::TextEditor* Tuning_name_temper = nullptr;
  juce::TextEditor* Tuning_opt_select = nullptr;
  juce::TextEditor* Tuning_d_pitch = nullptr;
  juce::TextEditor* Tuning_adjust_pitch_dt = nullptr;
  juce::TextEditor* Tuning_d_key = nullptr;
  juce::TextEditor* Tuning_adjust_key_dt = nullptr;
  juce::TextEditor* Manager_c_stab_shift = nullptr;
  juce::TextEditor* Manager_password = nullptr;  // the access code: never filled from the model
  juce::TextEditor* Manager_chord_name = nullptr;
  Path_field* Pitch_nom_fichier_USB = nullptr;  // the serial device
  // Colour buttons (gui/widgets.h).
  juce::TextButton* Tuning_col = nullptr;
  juce::TextButton* Tunplot_C_forest = nullptr;
  juce::TextButton* Netplot_C_forest = nullptr;
  juce::TextButton* Netplot_C_bg = nullptr;
  juce::TextButton* Netplot_C_l = nullptr;
  juce::TextButton* Netplot_C_ps = nullptr;
  juce::TextButton* Netplot_C_ps2 = nullptr;
  juce::TextButton* Netplot_C_text = nullptr;
  juce::TextButton* Netplot_C_select = nullptr;
  juce::TextButton* Netplot_C_vs = nullptr;
  juce::TextButton* Netplot_C_vol = nullptr;
  juce::TextButton* Netplot_C_ann2 = nullptr;
  juce::TextButton* Netplot_C_ann3 = nullptr;
  // Meters: a progress bar built on its _value, always 0..1.
  juce::ProgressBar* Tuning_latency = nullptr;
  juce::ProgressBar* Tuning_latency_mean = nullptr;
  juce::ProgressBar* Tuning_bite_value = nullptr;
  juce::ProgressBar* Lirvane_dis_Ln_min = nullptr;
  juce::ProgressBar* Lirvane_N_lead = nullptr;
  juce::ProgressBar* Lirvane_dis_tot = nullptr;
  double Tuning_latency_value = 0.0, Tuning_latency_mean_value = 0.0, Tuning_bite_value_value = 0.0;
  double Lirvane_dis_Ln_min_value = 0.0, Lirvane_N_lead_value = 0.0, Lirvane_dis_tot_value = 0.0;
  // Buttons that show no setting.
  juce::Button* Center_Temperament_button = nullptr;
  std::array<juce::Button*, 6> Temperament_shift_button{};  // "*3", "/3", "*5", "/5", "*7", "/7"
  juce::Button* Adjust_key_min_button = nullptr;
  juce::Button* Replace_key_button = nullptr;  // its text names the two neighbours of the edited note
  juce::Button* Remove_temperament_button = nullptr;
  juce::Button* Duplicate_temperament_button = nullptr;

  // MIDI pages 11, 12, 37, 39-41, 49, 50 and audio pages 44-46.
  juce::ComboBox* Tuning_opt_transform_midi_out = nullptr;
  juce::Button* Test_pitch_bend_button = nullptr;
  juce::Button* Test_breath_button = nullptr;
  juce::Button* Test_expression_button = nullptr;
  juce::Button* Tuning_opt_scan_midicontrol = nullptr;
  juce::Button* Tuning_opt_trivial_midi_transmit = nullptr;
  juce::Slider* Midi_choix_volume = nullptr;
  juce::Slider* Midi_choix_reverb = nullptr;
  juce::Slider* Midi_choix_chorus = nullptr;
  juce::Slider* Midi_choix_sature = nullptr;
  juce::Slider* Midi_choix_vibrato_rate = nullptr;
  juce::Slider* Midi_choix_vibrato_depth = nullptr;
  juce::Slider* Midi_choix_vibrato_delay = nullptr;
  juce::Button* Calibrate_pitch_bend_button = nullptr;
  juce::Slider* Tuning_bite_midi_code = nullptr;
  juce::Slider* Tuning_breath_gain = nullptr;
  juce::Slider* Tuning_bite_gain = nullptr;
  juce::Slider* Tuning_bite_ac_gain = nullptr;
  juce::Slider* Tuning_bend_gain = nullptr;
  juce::Slider* Tuning_key_delay = nullptr;
  juce::Button* Tuning_opt_no_pitchbend = nullptr;
  juce::ComboBox* Tuning_opt_STM_mode = nullptr;
  juce::Button* Tuning_verbose = nullptr;
  juce::Button* Manager_verbose = nullptr;
  juce::Button* Manager_verbose_mm = nullptr;
  juce::Button* Pitch_verbose = nullptr;
  juce::Button* Pitch_verbose2 = nullptr;
  juce::Button* Tunplot_verbose = nullptr;
  juce::Button* Netplot_verbose = nullptr;
  juce::Button* Markov_verbose = nullptr;
  juce::Button* Musician_verbose = nullptr;
  // The monitor's print points, in the block's order (MM1 ... MMms2).
  juce::Button* Tuning_verbose_MM1 = nullptr;
  juce::Button* Tuning_verbose_MMpitch1 = nullptr;
  juce::Button* Tuning_verbose_MMtunplot = nullptr;
  juce::Button* Tuning_verbose_MMnetplot = nullptr;
  juce::Button* Tuning_verbose_MMmusician = nullptr;
  juce::Button* Tuning_verbose_MMmanager = nullptr;
  juce::Button* Tuning_verbose_MMtuning = nullptr;
  juce::Button* Tuning_verbose_MMtuning1 = nullptr;
  juce::Button* Tuning_verbose_MMmidi = nullptr;
  juce::Button* Tuning_verbose_MMEC = nullptr;
  juce::Button* Tuning_verbose_MM2 = nullptr;
  juce::Button* Tuning_verbose_MM3 = nullptr;
  juce::Button* Tuning_verbose_MMms1 = nullptr;
  juce::Button* Tuning_verbose_MMms2 = nullptr;
  juce::ComboBox* Tuning_opt_MM_filter = nullptr;
  juce::Button* Pitch_opt_detect_pitch = nullptr;
  juce::ComboBox* Pitch_opt_stabilise = nullptr;
  juce::Button* Pitch_opt_audio_to_midi = nullptr;
  juce::Slider* Pitch_n_harmonics = nullptr;
  juce::Button* Pitch_opt_TF_log = nullptr;
  juce::Slider* Pitch_fmin = nullptr;
  juce::Slider* Pitch_fmax = nullptr;
  juce::Slider* Pitch_I0 = nullptr;
  juce::Slider* Pitch_a_vel = nullptr;
  juce::Slider* Pitch_seuil_C = nullptr;
  juce::Slider* Pitch_r = nullptr;
  juce::Button* Pitch_opt_variable_steps = nullptr;
  juce::Slider* Pitch_n_note_seuil = nullptr;
  juce::Slider* Pitch_n_blank_seuil = nullptr;
  juce::Slider* Pitch_x_seuil = nullptr;
  juce::Slider* Pitch_prec_pitch = nullptr;
  juce::ComboBox* Pitch_opt_slide_flute = nullptr;
  juce::Slider* Pitch_duree_min_coulisse = nullptr;
  juce::Slider* Pitch_Dx1 = nullptr;
  juce::Slider* Pitch_Dx2 = nullptr;
  juce::Slider* Pitch_rate_cv = nullptr;
  juce::Button* DynSyn_opt_dynsyn = nullptr;
  // The buttons of the floating windows these pages open; the windows' Show_Hide_Window_ functions are bound
  // to them.
  juce::Button* Show_Tuning_s_MM_button = nullptr;
  juce::Button* Show_Pitch_Display_Signal_button = nullptr;
  juce::Button* Show_Pitch_Display_Correlation_button = nullptr;
  juce::Button* Show_Pitch_Display_FT_button = nullptr;
  juce::Button* Show_Pitch_Display_slider_pos_button = nullptr;

  // Page 22 (pitch-view display settings): its controls not listed above, then its captions and spacers.
  juce::Button* Tunplot_opt_label_frac = nullptr;
  juce::Button* Tunplot_opt_display_ch_in = nullptr;
  juce::Button* Tunplot_opt_show_mouse = nullptr;
  juce::Button* Tunplot_opt_display_note_properties = nullptr;
  juce::Slider* Tunplot_coef = nullptr;
  juce::Slider* Tunplot_width_equal = nullptr;
  juce::Slider* Tunplot_width_temp = nullptr;
  juce::Slider* Tunplot_width_interv = nullptr;
  juce::Slider* Tunplot_width_min = nullptr;
  juce::Label *Tunplot_width_forest_label = nullptr, *Tunplot_width_forest_pad = nullptr;
  juce::Label* Tunplot_C_forest_label = nullptr;
  juce::Label *Tunplot_edit_forest_pad = nullptr, *Tunplot_edit_forest_label = nullptr;
  juce::Label *Tunplot_opt_label_frac_pad = nullptr, *Tunplot_opt_label_frac_label = nullptr;
  juce::Label *Tunplot_opt_display_ch_in_pad = nullptr, *Tunplot_opt_display_ch_in_label = nullptr;
  juce::Label *Tunplot_coef_label = nullptr, *Tunplot_coef_pad = nullptr;
  juce::Label *Tunplot_width_equal_label = nullptr, *Tunplot_width_equal_pad = nullptr;
  juce::Label *Tunplot_width_temp_label = nullptr, *Tunplot_width_temp_pad = nullptr;
  juce::Label *Tunplot_width_interv_label = nullptr, *Tunplot_width_interv_pad = nullptr;
  juce::Label *Tunplot_width_min_label = nullptr, *Tunplot_width_min_pad = nullptr;
  juce::Label *Tunplot_opt_show_mouse_pad = nullptr, *Tunplot_opt_show_mouse_label = nullptr;
  juce::Label *Tunplot_opt_display_note_properties_pad = nullptr, *Tunplot_opt_display_note_properties_label = nullptr;

  // Page 17 (lattice settings) and pages 23 to 28 (lattice-view settings): their controls and captions.
  juce::Label *Tuning_i_dim_label = nullptr, *Tuning_i_dim_pad = nullptr;
  juce::ComboBox* Tuning_i_dim = nullptr;
  juce::Label *Tuning_N_keys_label = nullptr, *Tuning_N_keys_pad = nullptr;
  juce::Label *Tuning_ch_out_min_label = nullptr, *Tuning_ch_out_min_pad = nullptr;
  juce::Slider* Tuning_ch_out_min = nullptr;
  juce::Label *Tuning_ch_out_max_label = nullptr, *Tuning_ch_out_max_pad = nullptr;
  juce::Slider* Tuning_ch_out_max = nullptr;
  juce::Label *Tuning_opt_pre_filter_pad = nullptr, *Tuning_opt_pre_filter_label = nullptr;
  juce::Button* Tuning_opt_pre_filter = nullptr;
  juce::Label *Reset_notes_pad = nullptr, *Reset_pitch_shift_pad = nullptr;
  juce::Button *Reset_notes_button = nullptr, *Reset_pitch_shift_button = nullptr;
  juce::Label *Netplot_o_min_label = nullptr, *Netplot_o_min_pad = nullptr;
  juce::Label *Netplot_opt_forest_pad = nullptr, *Netplot_opt_forest_label = nullptr, *Netplot_C_forest_label = nullptr;
  juce::Label *Netplot_opt_show_mouse_pad = nullptr, *Netplot_opt_show_mouse_label = nullptr;
  juce::Button* Netplot_opt_show_mouse = nullptr;
  juce::Label *Netplot_opt_grid_pad = nullptr, *Netplot_opt_grid_label = nullptr;
  juce::Button* Netplot_opt_grid = nullptr;
  juce::Label *Netplot_opt_show_pitch_shift_pad = nullptr, *Netplot_opt_show_pitch_shift_label = nullptr;
  juce::Button* Netplot_opt_show_pitch_shift = nullptr;
  juce::Label *Netplot_opt_show_audio_pitch_shift_pad = nullptr, *Netplot_opt_show_audio_pitch_shift_label = nullptr;
  juce::Button* Netplot_opt_show_audio_pitch_shift = nullptr;
  juce::Label *Netplot_coef_label = nullptr, *Netplot_coef_pad = nullptr;
  juce::Slider* Netplot_coef = nullptr;
  juce::Label *Netplot_radius_oct_label = nullptr, *Netplot_radius_oct_pad = nullptr;
  juce::Slider* Netplot_radius_oct = nullptr;
  juce::Label *Netplot_opt_smooth_pad = nullptr, *Netplot_opt_smooth_label = nullptr;
  juce::Button* Netplot_opt_smooth = nullptr;
  juce::Label *Netplot_seuil_smooth_label = nullptr, *Netplot_seuil_smooth_pad = nullptr;
  juce::Slider* Netplot_seuil_smooth = nullptr;
  juce::Label *Netplot_opt_perspective_pad = nullptr, *Netplot_opt_perspective_label = nullptr;
  juce::Button* Netplot_opt_perspective = nullptr;
  juce::Label *Netplot_x_pp_label = nullptr, *Netplot_x_pp_pad = nullptr, *Netplot_y_pp_label = nullptr;
  juce::Label *Netplot_y_pp_pad = nullptr, *Netplot_z_pp_label = nullptr, *Netplot_z_pp_pad = nullptr;
  juce::Slider *Netplot_x_pp = nullptr, *Netplot_y_pp = nullptr, *Netplot_z_pp = nullptr;
  juce::Label *Netplot_R2_label = nullptr, *Netplot_R2_pad = nullptr, *Netplot_C2_label = nullptr, *Netplot_C2_pad = nullptr;
  juce::Slider *Netplot_R2 = nullptr, *Netplot_C2 = nullptr;
  juce::Label *Netplot_x_min_label = nullptr, *Netplot_x_min_pad = nullptr, *Netplot_y_min_label = nullptr;
  juce::Label *Netplot_y_min_pad = nullptr, *Netplot_z_min_label = nullptr, *Netplot_z_min_pad = nullptr;
  juce::Label *Netplot_C_bg_label = nullptr, *Netplot_C_l_label = nullptr, *Netplot_C_ps_label = nullptr;
  juce::Label *Netplot_C_ps2_label = nullptr, *Netplot_C_text_label = nullptr, *Netplot_C_select_label = nullptr;
  juce::Label *Netplot_C_vs_label = nullptr, *Netplot_C_vol_label = nullptr, *Netplot_C_ann2_label = nullptr;
  juce::Label* Netplot_C_ann3_label = nullptr;

  // Pages 4, 5, 19 and 20 (the chord list, the chord change, the chord-list file, the displacement
  // restriction): their buttons, toggles, path and labels.
  juce::Button* Record_chord_button = nullptr;
  juce::Button* Manager_opt_play_selected = nullptr;
  juce::Button* Play_chord_button = nullptr;
  juce::Button* Remove_chord_button = nullptr;
  juce::Button* Add_chord_button = nullptr;
  juce::Button* Move_up_chord_button = nullptr;
  juce::Button* Move_down_chord_button = nullptr;
  juce::Button* Export_chords_button = nullptr;
  juce::Button* Import_chords_button = nullptr;
  juce::Button* Change_chord_button = nullptr;
  juce::Button* Tuning_opt_force_change = nullptr;
  juce::Label* Manager_chords_file_label = nullptr;
  Path_field* Manager_chords_file = nullptr;
  juce::Button* Manager_chords_file_button = nullptr;  // "Select file"
  juce::Label* Tuning_opt_restrict_D_label = nullptr;  // page 20
  juce::Label* Tuning_opt_restrict_D_pad = nullptr;
  // The chord page's selection shown again: the combo, then the selected entry's name in the name field.
  void Refresh_chord_selection();

  // Floating windows, null while closed; the two plot canvases whether inside the root page or not.
  juce::Component* Tuning_s_MM = nullptr;
  juce::Component* Tuning_s_EC = nullptr;
  juce::Component* Pitch_Display_Signal = nullptr;
  juce::Component* Pitch_Display_Correlation = nullptr;
  juce::Component* Pitch_Display_FT = nullptr;
  juce::Component* Pitch_Display_slider_pos = nullptr;
  juce::Component* Tunplot_Dessin = nullptr;
  juce::Component* Netplot_Dessin = nullptr;
  juce::Component* Markov_Draw_plugins = nullptr;
  juce::CodeDocument doc_Tuning_s_MM;
  juce::CodeDocument doc_Tuning_s_EC;

  // The root page's header, the pitch-adjust page (33) and the controls of pages 2 and 8 that the members
  // above do not hold.
  juce::HyperlinkButton* Help_link = nullptr;
  juce::ComboBox* Tuning_ch_in = nullptr;
  juce::Button* Reset_all_notes_button = nullptr;
  juce::Button* Adjust_pitch_button = nullptr;
  juce::Button* Adjust_key_button = nullptr;
  juce::Button* Tuning_opt_adjust_pitch = nullptr;
  juce::Button* Tuning_opt_adjust_key = nullptr;
  juce::Button* Move_up_temperament_button = nullptr;
  juce::Button* Move_down_temperament_button = nullptr;
  juce::Button* Export_temperaments_button = nullptr;
  juce::Button* Import_temperaments_button = nullptr;

  // ---- Floating windows: toggles, show buttons and the close path (gui/windows/window_toggles.cpp)
  // Open the window when it is closed, close it when it is open.
  void Show_Hide_Window_Tuning_s_MM();
  void Show_Hide_Window_Tuning_s_EC();
  void Show_Hide_Window_Pitch_Display_Signal();
  void Show_Hide_Window_Pitch_Display_Correlation();
  void Show_Hide_Window_Pitch_Display_FT();
  void Show_Hide_Window_Pitch_Display_slider_pos();
  void Show_Hide_Window_Markov_Draw_plugins();
  // A note view's next state: internal -> external -> none -> internal.
  void Show_Hide_Window_Tunplot_Dessin();
  void Show_Hide_Window_Netplot_Dessin();
  void Toggle_window(int slot);  // the toggle of a slot (Window_slot)
  // Deletes the slot's window when one is open, nulling its member first, and sets its show button's Show
  // text (a note view's Internal text) while the button exists. Page destructors, the toggles and the
  // hub's own destructor share it.
  void Close_window(int slot);
  void Close_windows();
  // When the tree is built: both note views inside the root page, each show button on its toggle.
  void Start_windows();
  juce::Component** Window_member(int slot);
  juce::Button* Show_button(int slot) const;
  // The show buttons of the pages not declared with them; their texts follow the windows.
  juce::Button* Show_Tuning_s_EC_button = nullptr;
  juce::Button* Show_Markov_Draw_plugins_button = nullptr;
  juce::Button* Show_Tunplot_button = nullptr;
  juce::Button* Show_Netplot_button = nullptr;

  // ---- Page 29 (status: meters, the byte-code test, three manager options) and page 35 (print record)
  juce::Label *Tuning_latency_label = nullptr, *Tuning_latency_pad = nullptr;
  juce::Label *Tuning_latency_mean_label = nullptr, *Tuning_latency_mean_pad = nullptr;
  juce::Label *Lirvane_dis_Ln_min_label = nullptr, *Lirvane_dis_Ln_min_pad = nullptr;
  juce::Label *Lirvane_N_lead_label = nullptr, *Lirvane_N_lead_pad = nullptr;
  juce::Label *Lirvane_dis_tot_label = nullptr, *Lirvane_dis_tot_pad = nullptr;
  juce::Label* test_convert_pad = nullptr;
  juce::Button* test_convert = nullptr;
  juce::Label *Manager_warning_1_pad = nullptr, *Manager_warning_1_label = nullptr;
  juce::Button* Manager_warning_1 = nullptr;
  juce::Label *Manager_c_stab_shift_pad = nullptr, *Manager_c_stab_shift_label = nullptr;
  juce::Label *Manager_opt_ajust_pitch_pad = nullptr, *Manager_opt_ajust_pitch_label = nullptr;
  juce::Button* Manager_opt_ajust_pitch = nullptr;
  juce::Label *Manager_details_label = nullptr, *Manager_details_pad = nullptr, *Print_Event_pad = nullptr;
  juce::Slider* Manager_details = nullptr;
  juce::Button* Print_Event_button = nullptr;
  // Temperament pages 2, 8 and the developer pages 30, 31, 34; the temperament-list file.
  // Opens the chooser for the list file: mode 0 an open dialog and an import, 1 a save dialog and an
  // export (the edit page's buttons), the mode in effect for the developer page's button.
  void Process_message_Tuning_temperaments_file(int mode);
  juce::Label* Tuning_opt_sustain_label = nullptr;
  juce::ComboBox* Tuning_opt_sustain = nullptr;
  juce::Label* Tuning_opt_sustain_pad = nullptr;
  juce::Label* Tuning_temperaments_file_label = nullptr;
  juce::TextEditor* Tuning_temperaments_file = nullptr;
  juce::Button* Tuning_temperaments_file_button = nullptr;
  juce::Label* Tuning_N_res_label = nullptr;
  juce::Label* Tuning_N_res_pad = nullptr;
  juce::Label* Tuning_opt_select_pad = nullptr;
  juce::Label* Tuning_opt_select_label = nullptr;

  // The composer page (47).
  void Process_message_Markov_nom_fichier_markov();  // "Select file": an open dialog, its answer stored
  Path_field* Markov_nom_fichier_markov = nullptr;
  juce::Slider* Markov_Dt1 = nullptr;
  juce::Slider* Markov_date_decalage = nullptr;
  juce::Button* Markov_opt_tie = nullptr;
  juce::Button* Markov_opt_sus = nullptr;
  juce::TextButton* Markov_select_file_button = nullptr;
  juce::TextButton* Markov_edit_file_button = nullptr;
  juce::TextButton* Markov_test_note_button = nullptr;
  juce::TextButton* Markov_read_file_button = nullptr;
  juce::TextButton* Markov_scan_button = nullptr;
  juce::TextButton* Markov_start_button = nullptr;  // "Start", or "Stop" while a run is on
  juce::TextButton* Markov_notify_button = nullptr;
  // The network page (48).
  juce::TextEditor* Tuning_name_server_IP = nullptr;
  juce::Button* Tuning_opt_mute_EC = nullptr;
  juce::TextButton* Start_EC_server_button = nullptr;
  juce::TextButton* EC_send_name_button = nullptr;

 private:
  void Heartbeat_tick();
  void Twentieth_tick();
  void Midi_control_requests();
  void Load_report();
  void Repaints();
  void Monitor_text();
  void Instance_list();
  std::unique_ptr<Gated_timer> heartbeat;
};
