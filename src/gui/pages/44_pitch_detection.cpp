/*
 * Builds the page that controls the pitch detector and its display windows. Two tables describe
 * the sliders and switches, and their handlers store into the GUI-side Pitch object. Rows marked
 * detector then go through Detector_changed, which raises the flag that gets the settings copied;
 * rows marked display stop after storing. The switches are built at chosen points between the
 * other controls, so the order of both tables matters to the constructor.
 */
#include "gui/pages/44_pitch_detection.h"

#include "processor/pitch.h"

namespace {

// What a handler does after storing its setting: the detector's settings raise new_settings (the tick copies
// them under the detector's lock) and keep log_power_min at I0; the analysis windows' settings do neither.
enum class Then { display, detector };

// One slider row. Exactly one of real and whole is non-null, and the handler tests real to decide
// which to store through, so a new row must keep to this.
struct Pitch_slider {
  juce::Slider* Com::*member;
  const char* id;
  const char* label;
  int x, y;
  double step, initial;
  double Pitch::*real;  // the setting, when it is a double
  int Pitch::*whole;    // the setting, when it is an integer (stored truncated)
  Then then;
  const char* tooltip;
};

// The harmonics count is the only display row here; a change to one of the others must reach the
// detector.
const Pitch_slider sliders[] = {
    {&Com::Pitch_n_harmonics, "Pitch_n_harmonics", "n_harmonics", 12, 70, 1, 20, nullptr, &Pitch::n_harmonics,
     Then::display, " Number of harmonics to display"},
    {&Com::Pitch_fmin, "Pitch_fmin", "freq. min", 12, 100, 10, 260, &Pitch::fmin, nullptr, Then::detector,
     "Minimal frequency that should be detected. This will determined the number of process buffers to take. Flute: "
     "260Hz, Barython sax: 68Hz"},
    {&Com::Pitch_fmax, "Pitch_fmax", "freq. max", 240, 100, 100, 3000, &Pitch::fmax, nullptr, Then::detector,
     "Maximal frequency that should be detected. This is used to simplify the computation of correlations"},
    {&Com::Pitch_I0, "Pitch_I0", "I_0", 468, 100, 1, -9, &Pitch::I0, nullptr, Then::detector,
     "transforms I = log(l2 norm**2 per second) -> midi velocity = a_vel* (I - I0). Amplitude is in (-1,1).   Shown "
     "on  window display Correl."},
    {&Com::Pitch_a_vel, "Pitch_a_vel", "a_vel", 648, 100, 1, 20, &Pitch::a_vel, nullptr, Then::detector,
     "transforms I = log(L2 norm per second) -> midi velocity = a_vel* (I - I0).  Amplitude is in (-1,1).  Shown on  "
     "window display Correl."},
    {&Com::Pitch_seuil_C, "Pitch_seuil_C", "seuil_C", 12, 130, 0.01, 0.1, &Pitch::seuil_C, nullptr, Then::detector,
     "Parameter threshold for correlation detection. 0 (accurate) -> 1. Shown on  window display Correl."},
    {&Com::Pitch_r, "Pitch_r", "ratio r", 224, 130, 0.02, 0.4, &Pitch::r, nullptr, Then::detector,
     "0<r<1. percentage of cycle duration. ex: r=  0.10."},
    {&Com::Pitch_n_note_seuil, "Pitch_n_note_seuil", "n_note_seuil", 12, 160, 1, 1, nullptr, &Pitch::n_note_seuil,
     Then::detector, ">0 minimum number of  same note to mean something. Ex: 3"},
    {&Com::Pitch_n_blank_seuil, "Pitch_n_blank_seuil", "n_blank_seuil", 264, 160, 1, 3, nullptr, &Pitch::n_blank_seuil,
     Then::detector, ">0 minimum number of blank  to mean something. Ex: 3"},
    {&Com::Pitch_x_seuil, "Pitch_x_seuil", "x_seuil", 524, 160, 0.01, 0.3, &Pitch::x_seuil, nullptr, Then::detector,
     "seuil (in pitch unit) below which two succesive pitch are the same. Ex: 0.3"},
    {&Com::Pitch_prec_pitch, "Pitch_prec_pitch", "prec_pitch", 736, 160, 0.01, 0.1, &Pitch::prec_pitch, nullptr,
     Then::detector, "precision of pitch detection, in pitch unit. Should be < x_seuil. Ex: 0.1"},
};

// One switch row. Its setting is an int that receives 1 or 0.
struct Pitch_toggle {
  juce::Button* Com::*member;
  const char* id;
  const char* name;
  int x, y;
  bool initial;
  int Pitch::*setting;
  bool keeps_threshold;  // the detection switch alone leaves log_power_min as it is
  Then then;
  const char* tooltip;
};

// The constructor takes these rows by index: 0 and 1 for the top line, 2 beside the harmonics
// slider and 3 beside the ratio slider. Inserting or moving a row means changing those indices
// too.
const Pitch_toggle toggles[] = {
    {&Com::Pitch_opt_detect_pitch, "Pitch_opt_detect_pitch", ":detect_audio_pitch", 12, 10, false,
     &Pitch::opt_detect_pitch, true, Then::detector, "Capture audio signal and detect pitch and velocity"},
    {&Com::Pitch_opt_audio_to_midi, "Pitch_opt_audio_to_midi", ":convert audio to midi", 574, 10, true,
     &Pitch::opt_audio_to_midi, false, Then::detector, "Detected audio notes are sent as note on midi messages"},
    {&Com::Pitch_opt_TF_log, "Pitch_opt_TF_log", ":log scale.", 256, 70, false, &Pitch::opt_TF_log, false,
     Then::display, "display 0: |Fs|(n) or 1: ln(|Fs|(n))"},
    {&Com::Pitch_opt_variable_steps, "Pitch_opt_variable_steps", ":opt_variable_steps", 436, 130, true,
     &Pitch::opt_variable_steps, false, Then::detector,
     "1: algo with variable steps in tau, 0: constant step, slower but more sure"},
};

// Hands a changed setting over to the tick. The threshold is reset before the flag goes up, so
// that the copy which follows finds both values in place. With I0 moved from -9 to -12,
// log_power_min becomes -12 as well; a change to fmin also sets it back to the current I0,
// replacing whatever value it had.
void Detector_changed(Pitch& p, bool keeps_threshold) {
  if (!keeps_threshold) p.log_power_min = p.I0;
  p.new_settings = 1;
}

}  // namespace

// The detector's settings reach the audio side only through the tick's copy: no handler touches it.
Page_QV_44::Page_QV_44(Com* p_com_) : Page_rows(p_com_, 44, "Page_QV_44") {
  // The handlers refer to this object for as long as the controls live, so it must be there before
  // the page and outlive it.
  Pitch& pitch = *p_com->pitch;
  // Builds one switch from its table row. The handler takes its own copy of the row and stores
  // without comparing with the old value, so each call for a detector row raises new_settings.
  auto toggle = [this, &pitch](const Pitch_toggle& row) {
    Toggle(row.member, row.id, row.x, row.y, row.name, row.initial, row.tooltip, [this, &pitch, row] {
      pitch.*row.setting = (p_com->*row.member)->getToggleState() ? 1 : 0;
      if (row.then == Then::detector) Detector_changed(pitch, row.keeps_threshold);
    });
  };
  toggle(toggles[0]);
  Button(&Com::Show_Pitch_Display_Signal_button, "Show_Pitch_Display_Signal_button", "Show Display signal", 250, 10,
         144, nullptr)
      ->setTooltip("Display the signal function V for the audio in signal");
  Label({}, 418, 10, 0);
  // Starts from the value the Pitch object already holds. The handler only stores, since this
  // choice concerns the displayed signal and not the detector.
  auto* stabilise =
      Combo(&Com::Pitch_opt_stabilise, "Pitch_opt_stabilise", {"no stab.", "stab.", "period"}, pitch.opt_stabilise,
            [this, &pitch] { Store_choice(p_com->Pitch_opt_stabilise, pitch.opt_stabilise); });
  stabilise->setTooltip(
      "If the displayed signal is stabilized when periodic.  0:no stabilization, 1: stabilize using maximum on a "
      "period, 2: show one period");
  At(stabilise, 418, 10, 120, row_height);
  Label({}, 538, 10, 12);
  toggle(toggles[1]);
  Button(&Com::Show_Pitch_Display_Correlation_button, "Show_Pitch_Display_Correlation_button",
         "Show Display correlations", 12, 40, 192, nullptr)
      ->setTooltip("Display the correlation function for the audio in signal (this is used to detect pitch)");
  Button(&Com::Show_Pitch_Display_FT_button, "Show_Pitch_Display_FT_button", "Show Display Fourier series", 228, 40,
         208, nullptr)
      ->setTooltip(
          "Display the Fourier series  |Fs|(n) of the signal function V for the audio in signal:  (Fs)(n) = 1/T "
          "int_0^T  exp(-i 2 pi n t/T) s(t) dt");

  for (const Pitch_slider& row : sliders) {
    auto* s = Slider(row.member, row.id, row.step, row.initial, [this, &pitch, row] {
      const juce::Slider* slider = p_com->*row.member;
      // The non-null pointer decides the type stored: seuil_C keeps 0.12 as a double, while
      // n_note_seuil takes 3 as an int. Testing real first is enough because the other pointer is
      // then null.
      const bool stored = row.real ? Store_value(slider, pitch.*row.real) : Store_value(slider, pitch.*row.whole);
      // Passing false makes every detector slider reset the threshold to I0; only the detection
      // switch is exempt.
      if (stored && row.then == Then::detector) Detector_changed(pitch, false);
    });
    s->setTooltip(row.tooltip);
    Row(row.label, row.x, row.y, s);
    // Adds the log scale switch right after the slider that shares its line at height 70; the next
    // test does the same for the variable steps switch at height 130.
    if (row.member == &Com::Pitch_n_harmonics) toggle(toggles[2]);
    if (row.member == &Com::Pitch_r) toggle(toggles[3]);
  }
  Trace_end();
}
