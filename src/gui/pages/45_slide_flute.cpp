#include "gui/pages/45_slide_flute.h"

#include "processor/pitch.h"

namespace {

struct Slide_slider {
  juce::Slider* Com::*member;
  const char* id;
  const char* label;
  int x;
  double step, initial;
  double Pitch::*setting;
  bool to_audio_side;  // copied by the tick (raises new_settings); the others stay on the GUI side
  const char* tooltip;
};

const Slide_slider sliders[] = {
    {&Com::Pitch_duree_min_coulisse, "Pitch_duree_min_coulisse", "Delay (s)", 12, 0.1, 0.4, &Pitch::duree_min_coulisse,
     false, "minimum time delay between two moves of the slider. ex: 0.4"},
    {&Com::Pitch_Dx1, "Pitch_Dx1", " Pitch Dx1", 240, 0.1, 1.3, &Pitch::Dx1, true,
     "total pitch amplitude of the slider for low note C5. ex: 0.9. Can be measured in manual mode by changing the "
     "position. The resultant Dx is a linear interpolation of Dx1,Dx2"},
    {&Com::Pitch_Dx2, "Pitch_Dx2", " Pitch Dx2", 476, 0.1, 1.6, &Pitch::Dx2, true,
     "total pitch amplitude of the slider for low note G7. ex: 1.6."},
    {&Com::Pitch_rate_cv, "Pitch_rate_cv", "rate_cv:", 712, 0.1, 0.3, &Pitch::rate_cv, false,
     "in (0,1). Rate to converge to stability. 1 is immediate but instable. 0 is never. ex: 0.2"},
};

}  // namespace

// The serial link lives in the GUI-side detector and is driven here, on the message thread.
Page_QV_45::Page_QV_45(Com* p_com_) : Page_rows(p_com_, 45, "Page_QV_45") {
  Pitch& pitch = *p_com->pitch;
  Label({}, 12, 10, 0);
  auto* mode = Combo(&Com::Pitch_opt_slide_flute, "Pitch_opt_slide_flute",
                     {"slide off", "manual slide", "automatic slide"}, pitch.opt_slide_flute, [this, &pitch] {
                       if (Store_choice(p_com->Pitch_opt_slide_flute, pitch.opt_slide_flute)) pitch.new_settings = 1;
                     });
  mode->setTooltip(
      "0: desactivated, \n1: the servo motor of the slide flute is activated,  \n2: and is automatically ajusted to "
      "the detected pitch");
  At(mode, 12, 10, 120, row_height);
  Label({}, 132, 10, 12);
  Button(&Com::Show_Pitch_Display_slider_pos_button, "Show_Pitch_Display_slider_pos_button", "Show slider position",
         168, 10, 152, nullptr)
      ->setTooltip("Display the position of slider and pitch to check the good adaptation");

  Label("USB port:", 344, 10, 72);
  auto* port = Make<Path_field>(
      &Com::Pitch_nom_fichier_USB, "Pitch_nom_fichier_USB", "p_com->Pitch_nom_fichier_USB",
      "USB port to control the arduino. On Mac obtained by ls /dev/tty.*, on linux by ls /dev/ttyUSB*");
  port->Show_path("/dev/ttyUSB0");
  // Only the setting: an open port stays open, and the next opening takes the new path.
  port->onTextChange = [this, &pitch] { pitch.nom_fichier_USB = p_com->Pitch_nom_fichier_USB->Path().toStdString(); };
  At(port, 416, 10, 80, row_height);
  Label({}, 496, 10, 12);

  auto* pos = Slider(&Com::Pitch_pos, "Pitch_pos", 1, 0, [this, &pitch] {
    if (!Store_value(p_com->Pitch_pos, pitch.pos)) return;
    pitch.set_slider_to_pos();  // in every mode; a device that cannot be opened is told once
    // The field shows the device the link opened.
    Path_field* field = p_com->Pitch_nom_fichier_USB;
    if (field && field->Path().toStdString() != pitch.nom_fichier_USB) field->Show_path(pitch.nom_fichier_USB);
  });
  pos->setTooltip("position of servo moteur");
  Row("pos:", 532, 10, pos);

  for (const Slide_slider& row : sliders) {
    auto* s = Slider(row.member, row.id, row.step, row.initial, [this, &pitch, row] {
      if (Store_value(p_com->*row.member, pitch.*row.setting) && row.to_audio_side) pitch.new_settings = 1;
    });
    s->setTooltip(row.tooltip);
    Row(row.label, row.x, 40, s);
  }
  Trace_end();
}
