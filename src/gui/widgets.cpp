/*
 * Gives the pages' small widgets their behaviour and holds the hub handlers that copy colours into
 * the model. A path field swaps between file name and whole path through its `editing` flag, which
 * focus, typing and Show_path change. A colour button takes each picked colour itself before it
 * calls its hub callback, so the colour handlers can read the value back from the button. The
 * handlers of the range sliders install a text function instead of storing a value.
 */
#include "gui/widgets.h"

#include <locale>
#include <sstream>

#include "display/netplot.h"
#include "display/tunplot.h"
#include "gui/com.h"
#include "processor/manager.h"
#include "tuning/tuning.h"

Path_field::Path_field(const juce::String& name, const juce::String& description_)
    : juce::TextEditor(name), description(description_) {
  // The field listens to itself: typing, return and loss of focus arrive through the listener
  // overrides that keep `editing` and `path` right.
  addListener(this);
  setTooltip(description);
  setScrollToShowCursor(false);
}

void Path_field::Show_path(const juce::String& whole) {
  path = whole;
  editing = false;
  setTooltip(path.isEmpty() ? description : path);
  // Without a slash the whole string stays: "/a/b/list.txt" shows "list.txt", and "list.txt" shows
  // itself. The false keeps the change message back, which would set `editing` again and make
  // Path() return the bare name.
  setText(path.fromLastOccurrenceOf("/", false, false), false);
  Fit();
}

void Path_field::focusGained(FocusChangeType cause) {
  // Text already being edited must not be replaced by the older held path.
  if (!editing) {
    setText(path, false);
    editing = true;
    Fit();
  }
  juce::TextEditor::focusGained(cause);
}

void Path_field::resized() {
  juce::TextEditor::resized();
  Fit();
}

// Measures at the normal height, not the current one, so a shrunken font can grow again. With a
// normal height of 15 and room for 100, a text 150 wide gets 10; one 200 wide would get 7.5 and
// stops at 9. A field not yet laid out has no room and keeps the normal height.
void Path_field::Fit() {
  constexpr float smallest = 9.0f;  // the least that reads
  const float room = float(getWidth() - getLeftIndent() - 2 * getBorder().getLeftAndRight() - 2);
  juce::Font font = getFont().withHeight(normal_height);
  const float wide = font.getStringWidthFloat(getText());
  if (room > 0 && wide > room) font = font.withHeight(juce::jmax(smallest, normal_height * room / wide));
  applyFontToAllText(font);
}

ColourChangeButton::ColourChangeButton(Com* p_com_) : juce::TextButton("Click to change colour"), p_com(p_com_) {
  setSize(10, 24);
  changeWidthToFitText();
}

ColourChangeButton::~ColourChangeButton() {
  // The box owns the selector and is dismissed asynchronously, so the selector can outlive this
  // button. Both pointers turn null by themselves once the user has closed the box.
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
  // Taken before the move below, which hands ownership to the box.
  selector = colour_selector.get();
  box = &juce::CallOutBox::launchAsynchronously(std::move(colour_selector), getScreenBounds(), nullptr);
}

// The colour must be set before the callback runs, because a handler reads it from the button.
void ColourChangeButton::changeListenerCallback(juce::ChangeBroadcaster* source) {
  if (auto* cs = dynamic_cast<juce::ColourSelector*>(source))
    setColour(juce::TextButton::buttonColourId, cs->getCurrentColour());
  if (callback) (p_com->*callback)();
}

// A broadcaster that is given must outlive this object, whose destructor calls it; null is
// accepted and listens to nothing.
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
// The qualified call skips the V4 drawing that would otherwise be inherited.
void CustomTabLookAndFeel::drawTabButton(juce::TabBarButton& button, juce::Graphics& g, bool over, bool down) {
  juce::LookAndFeel_V3::drawTabButton(button, g, over, down);
}

// The function ignores its argument and asks the slider for both ends, so 0.1 and 2.5 give "0.1 |
// 2.5". The captured pointer stays valid because the slider itself stores the function. The
// classic locale keeps the decimal point whatever the user's locale.
void Install_range_text(juce::Slider* s) {
  if (!s) return;
  s->textFromValueFunction = [s](double) {
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << s->getMinValue() << " | " << s->getMaxValue();
    return juce::String(text.str());
  };
  // Shows the new text at once instead of at the next value change.
  s->updateText();
}

namespace {
// Packs alpha, red, green and blue into an int; an opaque colour comes out negative, as 0xff000000
// gives -16777216.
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
// Each name must exist both as a model field and, with the prefix Netplot_, as a button: C_bg
// stores the colour of Netplot_C_bg in netplot->C_bg.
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
