#include "gui/widgets.h"

#include <locale>
#include <sstream>

#include "display/netplot.h"
#include "display/tunplot.h"
#include "gui/com.h"
#include "processor/manager.h"
#include "tuning/tuning.h"

ColourChangeButton::ColourChangeButton(Com* p_com_) : juce::TextButton("Click to change colour"), p_com(p_com_) {
  setSize(10, 24);
  changeWidthToFitText();
}

ColourChangeButton::~ColourChangeButton() {
  if (selector) selector->removeChangeListener(this);
  if (box) box->dismiss();
}

void ColourChangeButton::clicked() {
  using CS = juce::ColourSelector;
  auto colour_selector = std::make_unique<CS>(CS::showAlphaChannel | CS::showColourAtTop | CS::editableColour |
                                              CS::showSliders | CS::showColourspace);
  colour_selector->setName("background");
  // The selector takes the colour before the button listens, so opening it reports nothing.
  colour_selector->setCurrentColour(findColour(juce::TextButton::buttonColourId));
  colour_selector->addChangeListener(this);
  colour_selector->setColour(CS::backgroundColourId, juce::Colours::transparentBlack);
  colour_selector->setSize(300, 400);
  selector = colour_selector.get();
  box = &juce::CallOutBox::launchAsynchronously(std::move(colour_selector), getScreenBounds(), nullptr);
}

void ColourChangeButton::changeListenerCallback(juce::ChangeBroadcaster* source) {
  if (auto* cs = dynamic_cast<juce::ColourSelector*>(source))
    setColour(juce::TextButton::buttonColourId, cs->getCurrentColour());
  if (callback) (p_com->*callback)();
}

ChangeLambda::ChangeLambda(juce::ChangeBroadcaster* b) : broadcaster(b) {
  if (broadcaster) broadcaster->addChangeListener(this);
}
ChangeLambda::~ChangeLambda() {
  if (broadcaster) broadcaster->removeChangeListener(this);
}
void ChangeLambda::changeListenerCallback(juce::ChangeBroadcaster*) {
  if (fn) fn();
}

CustomTabLookAndFeel::CustomTabLookAndFeel() {
  setColour(juce::TabbedButtonBar::frontTextColourId, juce::Colour(0xffb58900));
  setColour(juce::Slider::thumbColourId, juce::Colour(0xffcb4b16));
}
void CustomTabLookAndFeel::drawTabButton(juce::TabBarButton& button, juce::Graphics& g, bool over, bool down) {
  juce::LookAndFeel_V3::drawTabButton(button, g, over, down);
}

void Install_range_text(juce::Slider* s) {
  if (!s) return;
  s->textFromValueFunction = [s](double) {
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << s->getMinValue() << " | " << s->getMaxValue();
    return juce::String(text.str());
  };
  s->updateText();
}

namespace {
int Colour_of(const juce::TextButton* b) { return int(b->findColour(juce::TextButton::buttonColourId).getARGB()); }
}  // namespace

void Com::Process_message_Tuning_col() {
  tuning->col = Colour_of(Tuning_col);
  manager->Mark_views();
  manager->changed = 1;
}
void Com::Process_message_Tunplot_C_forest() {
  tunplot->C_forest = Colour_of(Tunplot_C_forest);
  tunplot->af_changes();
}

// The lattice view's colours differ only by field and button.
#define LIRVANE_NETPLOT_COLOUR(field)                    \
  void Com::Process_message_Netplot_##field() {          \
    netplot->field = Colour_of(Netplot_##field);         \
    netplot->af_changes();                               \
  }
LIRVANE_NETPLOT_COLOUR(C_forest)
LIRVANE_NETPLOT_COLOUR(C_bg)
LIRVANE_NETPLOT_COLOUR(C_l)
LIRVANE_NETPLOT_COLOUR(C_ps)
LIRVANE_NETPLOT_COLOUR(C_ps2)
LIRVANE_NETPLOT_COLOUR(C_text)
LIRVANE_NETPLOT_COLOUR(C_select)
LIRVANE_NETPLOT_COLOUR(C_vs)
LIRVANE_NETPLOT_COLOUR(C_vol)
LIRVANE_NETPLOT_COLOUR(C_ann2)
LIRVANE_NETPLOT_COLOUR(C_ann3)
#undef LIRVANE_NETPLOT_COLOUR

void Com::Process_message_Tunplot_o_min() { Install_range_text(Tunplot_o_min); }
void Com::Process_message_Netplot_o_min() { Install_range_text(Netplot_o_min); }
void Com::Process_message_Netplot_x_min() { Install_range_text(Netplot_x_min); }
void Com::Process_message_Netplot_y_min() { Install_range_text(Netplot_y_min); }
void Com::Process_message_Netplot_z_min() { Install_range_text(Netplot_z_min); }
void Com::Process_message_Tuning_shift_key_min() { Install_range_text(Tuning_shift_key_min); }
