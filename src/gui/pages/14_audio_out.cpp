/*
 * Connects two combos and two sliders to the internal synthesizer. The combos go through Choose,
 * which stores the choice and runs a follow-up method of EdSyn, and the sliders through Level,
 * which stores the value and sends it as a MIDI controller. Both return early when there is no
 * synthesizer or when the control already agrees with the model.
 */
#include "gui/pages/14_audio_out.h"

#include "synth/edsyn.h"

namespace {
// A combo's choice stored when it differs, then the selector's cascade.
void Choose(Com* c, juce::ComboBox* combo, int EdSyn::*field, void (EdSyn::*cascade)()) {
  int choice = 0;
  if (!c->edsyn || !Combo_choice(*combo, choice) || choice == c->edsyn->*field) return;
  // Stored before the cascade, which takes no argument and so cannot be told the choice any other
  // way.
  c->edsyn->*field = choice;
  (c->edsyn->*cascade)();
}

// A level stored when it differs, then sent as `controller` on the sixteen channels in order.
void Level(Com* c, juce::Slider* slider, int EdSyn::*field, int controller) {
  EdSyn* e = c->edsyn;
  // This test also spares sixteen controller messages when a refresh merely shows the stored
  // level.
  if (!e || Slider_shows(*slider, e->*field)) return;
  e->*field = int(slider->getValue());
  for (int channel = 0; channel < 16; ++channel) e->Control_Change(channel, controller, e->*field);
}
}  // namespace

Page_QV_14::Page_QV_14(Com* p_com_) : Page_base(p_com_, 14, "Page_QV_14") {
  EdSyn* e = p_com->edsyn;
  At(Make_label("EdSyn_choix_category_label", "category:"), 12, 10, 72, 20);
  auto* category = At(Make<juce::ComboBox>(&Com::EdSyn_choix_category, "EdSyn_choix_category"), 84, 10, 120, 20);
  // The id is the field plus one, since JUCE keeps id 0 for no selection; without a synthesizer id
  // 1 is used. The notification is asynchronous and so still reaches the handler that is set just
  // below.
  category->setSelectedId(e ? e->choix_category + 1 : 1, juce::sendNotificationAsync);  // filled by the hub
  category->onChange = [c = p_com, category] {
    Choose(c, category, &EdSyn::choix_category, &EdSyn::af_choix_category);
  };
  At(Make_label("EdSyn_choix_category_pad"), 204, 10, 12, 20);

  At(Make_label("EdSyn_choix_name_label", "name:"), 240, 10, 40, 20);
  auto* name = At(Make<juce::ComboBox>(&Com::EdSyn_choix_name, "EdSyn_choix_name"), 280, 10, 120, 20);
  name->setSelectedId(e ? e->choix_name + 1 : 1, juce::sendNotificationAsync);
  name->onChange = [c = p_com, name] { Choose(c, name, &EdSyn::choix_name, &EdSyn::af_choix_name); };
  At(Make_label("EdSyn_choix_name_pad"), 400, 10, 12, 20);

  At(Make_label("EdSyn_choix_reverb_label", "reverb:"), 436, 10, 56, 20);
  auto* reverb = At(Make_slider(&Com::EdSyn_choix_reverb, "EdSyn_choix_reverb", 1, 100), 492, 10, 120, 20);
  // Controller 91 is MIDI's reverb send level; the chorus slider below uses 93, the chorus send
  // level.
  reverb->onValueChange = [c = p_com, reverb] { Level(c, reverb, &EdSyn::choix_reverb, 91); };
  At(Make_label("EdSyn_choix_reverb_pad"), 612, 10, 12, 20);

  At(Make_label("EdSyn_choix_chorus_label", "chorus:"), 648, 10, 56, 20);
  auto* chorus = At(Make_slider(&Com::EdSyn_choix_chorus, "EdSyn_choix_chorus", 1, 127), 704, 10, 120, 20);
  chorus->onValueChange = [c = p_com, chorus] { Level(c, chorus, &EdSyn::choix_chorus, 93); };
  At(Make_label("EdSyn_choix_chorus_pad"), 824, 10, 12, 20);
  Trace_end();
}
