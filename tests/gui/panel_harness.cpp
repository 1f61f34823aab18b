/*
 * Brings up one processor and its editor for a test, works the editor's controls by component ID,
 * and takes both down afterwards. A helper that acts on a control looks it up through the hub,
 * changes it, then calls Deliver(), so that queued notifications have landed before the test reads
 * the model. Heartbeat ticks are run by hand through Tick(), and audio by Block_of(), which
 * returns the MIDI that processBlock() leaves in its buffer. Controls and ticks need an open
 * editor, since both go through p_com.
 */
#include "panel_harness.h"

#include "support/x_errors.h"
#include "utils/appdata.h"

void Panel_test::SetUp() {
  // A static initialiser runs once per process, so the call is made for the first test and not
  // repeated for later ones.
  static const bool x_errors_tolerated = (Tolerate_x_errors(), true);
  (void)x_errors_tolerated;
  // A fatal failure here returns with p still null. GoogleTest then skips the test body but still
  // calls TearDown(), which is why that one checks p.
  ASSERT_TRUE(L_processors.empty()) << "a previous test left an instance alive";
  appdata_setdirs(LIRVANE_DEFAULT_BANK_DIR, nullptr);  // before the first instance loads the bank
  p = std::make_unique<Processor>();
  p->setRateAndBufferSizeDetails(rate, block);
  p->prepareToPlay(rate, block);
  if (Opens_at_start()) Open();
}

// The editor goes before the processor it refers to, and messages still queued are dispatched in
// between, while the processor exists.
void Panel_test::TearDown() {
  Close();
  Deliver();
  if (p) p->releaseResources();
  p.reset();
}

void Panel_test::Open() {
  editor.reset(p->createEditor());
  ASSERT_NE(editor, nullptr);
  ASSERT_NE(p->p_com, nullptr);
  hub().Stop_heartbeat();
}

void Panel_test::Close() { editor.reset(); }

// Closing first matters: reset(p->createEditor()) builds the new editor before it deletes the old
// one, so Open() alone would have two alive at once.
void Panel_test::Reopen() {
  Close();
  Open();
}

void Panel_test::Tick(int n) {
  for (int i = 0; i < n; ++i) hub().timerCallback(0);
}

// Messages posted by a handler during the loop are dispatched too, so a message that kept
// reposting itself would never let this return.
void Panel_test::Deliver() {
  while (juce::dispatchNextMessageOnSystemQueue(true)) {
  }
}

namespace {
// Depth first, the root included; the first match wins, and a null root counts as not found.
juce::Component* Find_in(juce::Component* root, const juce::String& id) {
  if (!root) return nullptr;
  if (root->getComponentID() == id) return root;
  for (juce::Component* child : root->getChildren())
    if (juce::Component* found = Find_in(child, id)) return found;
  return nullptr;
}
}  // namespace

juce::Component* Panel_test::Find_component(const juce::String& id) {
  return p->p_com ? Find_in_hub(hub(), id) : nullptr;
}

juce::Component* Panel_test::Find_in_hub(Com& c, const juce::String& id) {
  for (Page_base* page : c.page)
    if (juce::Component* found = Find_in(page, id)) return found;
  for (juce::Component* window : {c.Tuning_s_MM, c.Tuning_s_EC, c.Pitch_Display_Signal, c.Pitch_Display_Correlation,
                                  c.Pitch_Display_FT, c.Pitch_Display_slider_pos, c.Tunplot_Dessin, c.Netplot_Dessin,
                                  c.Markov_Draw_plugins})
    if (juce::Component* found = Find_in(window, id)) return found;
  return nullptr;
}

// triggerClick() only posts the click; the button's handler runs inside Deliver().
void Panel_test::Click(const juce::String& id) {
  auto* b = Find<juce::Button>(id);
  ASSERT_NE(b, nullptr) << id;
  b->triggerClick();
  Deliver();
}

void Panel_test::Choose(const juce::String& id, int item_id) {
  auto* c = Find<juce::ComboBox>(id);
  ASSERT_NE(c, nullptr) << id;
  c->setSelectedId(item_id, juce::sendNotificationAsync);  // as the framework does for a picked item
  Deliver();
}

void Panel_test::Move(const juce::String& id, double value) {
  auto* s = Find<juce::Slider>(id);
  ASSERT_NE(s, nullptr) << id;
  s->setValue(value, juce::sendNotificationSync);  // a drag notifies at once
  Deliver();
}

void Panel_test::Move_range(const juce::String& id, double lower, double upper) {
  auto* s = Find<juce::Slider>(id);
  ASSERT_NE(s, nullptr) << id;
  s->setMinAndMaxValues(lower, upper, juce::sendNotificationSync);
  Deliver();
}

void Panel_test::Type(const juce::String& id, const juce::String& text) {
  auto* t = Find<juce::TextEditor>(id);
  ASSERT_NE(t, nullptr) << id;
  t->selectAll();
  t->insertTextAtCaret(text);
  t->keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
  Deliver();
}

// Types at the caret without selecting or pressing return, unlike Type(). The field must outlive
// each delivery, because t is looked up once.
void Panel_test::Keys(const juce::String& id, const juce::String& text) {
  auto* t = Find<juce::TextEditor>(id);
  ASSERT_NE(t, nullptr) << id;
  for (const juce::juce_wchar ch : text) {
    t->keyPressed(juce::KeyPress(int(ch), juce::ModifierKeys(), ch));
    Deliver();
  }
}

// The first page whose bar has the title wins. Titles are taken in order, so an outer tab goes
// before one nested in it, and a missing title fails without stopping the rest.
void Panel_test::Show_tabs(std::initializer_list<const char*> titles) {
  for (const char* title : titles) {
    bool shown = false;
    for (Page_base* page : hub().page) {
      if (!page || !page->tabs) continue;
      const int index = page->tabs->getTabNames().indexOf(title);
      if (index < 0) continue;
      page->tabs->setCurrentTabIndex(index);
      shown = true;
      break;
    }
    EXPECT_TRUE(shown) << "no tab " << title;
    Deliver();
  }
}

void Panel_test::Show_tab(int holder, const char* title) {
  Page_base* page = hub().page[std::size_t(holder)];
  ASSERT_TRUE(page && page->tabs) << "page " << holder << " holds no tabs";
  const int index = page->tabs->getTabNames().indexOf(title);
  ASSERT_GE(index, 0) << "page " << holder << " has no tab " << title;
  page->tabs->setCurrentTabIndex(index);
  Deliver();
}

void Panel_test::Mouse(const juce::String& id, float x, float y, Mouse_kind kind) {
  juce::Component* c = Find_component(id);
  ASSERT_NE(c, nullptr) << id;
  const auto source = juce::Desktop::getInstance().getMainMouseSource();
  const juce::Point<float> at(x, y);
  const auto now = juce::Time::getCurrentTime();
  const bool pressed = kind == Mouse_kind::down || kind == Mouse_kind::drag;
  const juce::ModifierKeys mods = pressed ? juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier) : juce::ModifierKeys();
  // The event carries its own position as the mouse-down position, so a handler that measures the
  // drag distance from it gets 0.
  const juce::MouseEvent e(source, at, mods, juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                           c, c, now, at, now, 1, false);
  switch (kind) {
    case Mouse_kind::move:
      c->mouseMove(e);
      break;
    case Mouse_kind::down:
      c->mouseDown(e);
      break;
    case Mouse_kind::drag:
      c->mouseDrag(e);
      break;
    case Mouse_kind::up:
      c->mouseUp(e);
      break;
    case Mouse_kind::wheel: {
      juce::MouseWheelDetails wheel{};
      wheel.deltaY = 1.0f;
      c->mouseWheelMove(e, wheel);
      break;
    }
  }
  Deliver();
}

juce::Image Panel_test::Paint(const juce::String& id) {
  juce::Component* c = Find_component(id);
  if (!c) {
    ADD_FAILURE() << "no component " << id;
    return {};
  }
  return c->createComponentSnapshot(c->getLocalBounds());
}

// For "/a/b.txt" the field must show "b.txt". An empty path expects empty text and leaves the
// tooltip unchecked.
void Panel_test::Expect_path(const juce::String& id, const juce::String& path) {
  auto* field = Find<Path_field>(id);
  ASSERT_NE(field, nullptr) << id;
  EXPECT_EQ(field->Path(), path) << id;
  EXPECT_EQ(field->getText(), path.fromLastOccurrenceOf("/", false, false)) << id;
  if (path.isNotEmpty()) EXPECT_EQ(field->getTooltip(), path) << id;
}

Midi_list Panel_test::Block(const Midi_list& in) { return Block_of(*p, in, block); }

// JUCE passes input and output in one buffer, hence the larger channel count. Events enter at
// sample 0 in list order, and their times are dropped on the way out.
Midi_list Panel_test::Block_of(Processor& q, const Midi_list& in, int n) {
  juce::AudioBuffer<float> audio(std::max(q.getTotalNumInputChannels(), q.getTotalNumOutputChannels()), n);
  audio.clear();
  juce::MidiBuffer midi;
  for (const Midi_message& m : in) midi.addEvent(m.data(), int(m.size()), 0);
  q.processBlock(audio, midi);
  Midi_list out;
  for (const auto event : midi) out.emplace_back(event.data, event.data + event.numBytes);
  return out;
}

juce::File Panel_test::Picture(const juce::String& name) {
  const juce::File folder(LIRVANE_GUI_OUT);
  folder.createDirectory();
  const juce::File png = folder.getChildFile(name + ".png");
  // FileOutputStream appends to an existing file, so an older picture has to go first.
  png.deleteFile();
  const juce::Image image = editor->createComponentSnapshot(editor->getLocalBounds());
  juce::FileOutputStream out(png);
  EXPECT_TRUE(out.openedOk() && juce::PNGImageFormat().writeImageToStream(image, out)) << png.getFullPathName();
  return png;
}
