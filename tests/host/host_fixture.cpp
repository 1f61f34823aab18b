/*
 * Finds, creates and drives plug-in instances through one process-wide JUCE format manager, and
 * reaches the plug-in's own XML inside the state a host saves. A case becomes a description, the
 * description an instance, and blocks then pass through that instance. Reading and swapping the
 * inner state must agree on how each format wraps it; restoring chains the two, then polls until
 * the plug-in's own save shows the result. A failed load is recorded as a test failure and still
 * returns null, so callers check the pointer before going on.
 */
#include "host_fixture.h"

#include <gtest/gtest.h>

namespace {
// Filled on the first call; the count check keeps later calls from registering the formats again.
// The manager owns the format objects.
juce::AudioPluginFormatManager& formats() {
  static juce::AudioPluginFormatManager fm;
  if (fm.getNumFormats() == 0) {
    fm.addFormat(new juce::VST3PluginFormat());
    fm.addFormat(new juce::LV2PluginFormat());
  }
  return fm;
}

// The pointer stays the manager's. Callers use it without a null check, so the name must equal the
// format's getName() exactly.
juce::AudioPluginFormat* format_named(const juce::String& name) {
  for (auto* f : formats().getFormats())
    if (f->getName() == name) return f;
  return nullptr;
}

// An LV2 scan of a folder also returns the plug-ins of the user's folders: keep the one whose URI we built.
void find_lv2(const Host_bundle& b, juce::OwnedArray<juce::PluginDescription>& found) {
  auto* lv2 = format_named("LV2");
  const juce::File bundle(b.lv2);
  // LV2 plug-ins are identified by URI, not by path, and a search path names the folder that holds
  // bundles, hence the parent directory.
  for (auto& uri : lv2->searchPathsForPlugins(juce::FileSearchPath(bundle.getParentDirectory().getFullPathName()),
                                              true, false))
    if (uri == juce::String(b.lv2_uri)) lv2->findAllTypesForFile(found, uri);
}
}  // namespace

std::string Host_case::label() const {
  return std::string(bundle->edition) + (format == Host_format::vst3 ? "_VST3" : "_LV2");
}

std::vector<Host_case> all_host_cases() {
  std::vector<Host_case> cases;
  // Each case points into host_bundles, so copies of a case stay valid after the vector is gone.
  for (auto& b : host_bundles)
    for (auto f : {Host_format::vst3, Host_format::lv2}) cases.push_back({&b, f});
  return cases;
}

std::vector<Host_case> midi_host_cases() {
  std::vector<Host_case> cases;
  for (const auto& c : all_host_cases())
    if (juce::String(c.bundle->edition) != "Lirvane_Analyzer") cases.push_back(c);
  return cases;
}

const Host_bundle& host_bundle(const char* edition) {
  for (auto& b : host_bundles)
    if (juce::String(b.edition) == edition) return b;
  throw std::runtime_error("no such edition");
}

std::unique_ptr<juce::PluginDescription> find_plugin(const Host_case& c) {
  juce::OwnedArray<juce::PluginDescription> found;
  if (c.format == Host_format::vst3)
    format_named("VST3")->findAllTypesForFile(found, c.bundle->vst3);
  else
    find_lv2(*c.bundle, found);
  // ADD_FAILURE rather than an ASSERT macro, which cannot be used in a function that returns a
  // value.
  if (found.isEmpty()) {
    ADD_FAILURE() << "no plug-in found in " << (c.format == Host_format::vst3 ? c.bundle->vst3 : c.bundle->lv2);
    return nullptr;
  }
  // Copied, because the array deletes its descriptions on return.
  return std::make_unique<juce::PluginDescription>(*found[0]);
}

std::unique_ptr<juce::AudioPluginInstance> create_plugin(const juce::PluginDescription& d, double rate, int block) {
  juce::String err;
  auto p = formats().createPluginInstance(d, rate, block, err);
  if (p == nullptr) ADD_FAILURE() << "cannot create " << d.name << ": " << err;
  return p;
}

std::unique_ptr<juce::AudioPluginInstance> load_plugin(const Host_case& c, double rate, int block) {
  const auto d = find_plugin(c);
  return d ? create_plugin(*d, rate, block) : nullptr;
}

juce::MidiBuffer run_block(juce::AudioPluginInstance& p, const juce::MidiBuffer& in, int n,
                           juce::AudioBuffer<float>* audio_out) {
  // One buffer serves as input and output, so it takes the larger count: 0 in and 2 out gives 2,
  // and 0 in and 0 out still gives 1.
  const int channels = juce::jmax(1, p.getTotalNumInputChannels(), p.getTotalNumOutputChannels());
  juce::AudioBuffer<float> buf(channels, n);
  buf.clear();
  // processBlock replaces the MIDI in place; the copy lets a caller send the same input again.
  juce::MidiBuffer midi(in);
  p.processBlock(buf, midi);
  if (audio_out != nullptr) *audio_out = buf;
  return midi;
}

std::unique_ptr<juce::XmlElement> own_state_in(const juce::MemoryBlock& saved, Host_format format) {
  juce::MemoryBlock own;
  if (format == Host_format::vst3) {
    // JUCE's VST3 host keeps the component's state in base64 under "IComponent".
    const auto head = juce::AudioProcessor::getXmlFromBinary(saved.getData(), (int)saved.getSize());
    const auto* component = head != nullptr ? head->getChildByName("IComponent") : nullptr;
    if (component == nullptr || !own.fromBase64Encoding(component->getAllSubText())) return nullptr;
  } else {
    // The LV2 state is Turtle text; the plug-in's blob is its StateString literal, in JUCE's base64.
    const auto text = saved.toString();
    // From StateString> "QUJD" the three cuts leave QUJD. A missing tag or opening quote leaves an
    // empty string, which returns null below.
    const auto literal = text.fromFirstOccurrenceOf("StateString>", false, false)
                             .fromFirstOccurrenceOf("\"", false, false)
                             .upToFirstOccurrenceOf("\"", false, false);
    if (literal.isEmpty() || !own.fromBase64Encoding(literal)) return nullptr;
  }
  return juce::AudioProcessor::getXmlFromBinary(own.getData(), (int)own.getSize());
}

std::unique_ptr<juce::XmlElement> plugin_own_state(juce::AudioPluginInstance& p, Host_format format) {
  juce::MemoryBlock saved;
  p.getStateInformation(saved);
  return own_state_in(saved, format);
}

juce::MemoryBlock with_own_state(const juce::MemoryBlock& host_state, Host_format format, const juce::XmlElement& own) {
  juce::MemoryBlock blob, swapped;
  juce::AudioProcessor::copyXmlToBinary(own, blob);
  if (format == Host_format::vst3) {
    const auto head = juce::AudioProcessor::getXmlFromBinary(host_state.getData(), (int)host_state.getSize());
    auto* component = head != nullptr ? head->getChildByName("IComponent") : nullptr;
    if (component == nullptr) return {};
    // Reading joins all the text under the element, so old text left here would run into the new
    // blob.
    component->deleteAllTextElements();
    component->addTextElement(blob.toBase64Encoding());
    juce::AudioProcessor::copyXmlToBinary(*head, swapped);
  } else {
    const auto text = host_state.toString();
    const int tag = text.indexOf("StateString>");
    // A failed search carries -1 down to the one check on close. With the tag at 0 and the text
    // StateString> "ab", open is 13 and close 16: the text kept is 0 to 13 and from 16 on, both
    // quotes included.
    const int open = tag < 0 ? -1 : text.indexOfChar(tag, '"');
    const int close = open < 0 ? -1 : text.indexOfChar(open + 1, '"');
    if (close < 0) return {};
    const auto turtle = text.substring(0, open + 1) + blob.toBase64Encoding() + text.substring(close);
    swapped.append(turtle.toRawUTF8(), turtle.getNumBytesAsUTF8());
  }
  return swapped;
}

bool load_own_state(juce::AudioPluginInstance& p, Host_format format, const juce::XmlElement& own,
                    const juce::MemoryBlock* host_state) {
  juce::MemoryBlock current;
  if (host_state == nullptr) p.getStateInformation(current);
  // Marked on a copy, so the caller's element stays as it was.
  juce::XmlElement marked(own);
  marked.setAttribute("Host_test_unknown_key", 1);
  const auto swapped = with_own_state(host_state ? *host_state : current, format, marked);
  if (swapped.isEmpty()) return false;
  p.setStateInformation(swapped.getData(), (int)swapped.getSize());
  // The save is checked before each block, so a state applied at once returns without running any.
  // Otherwise up to 100 rounds of 20 ms give about 2 s. The instance must already be prepared for
  // blocks of 512.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const auto saved = plugin_own_state(p, format);
    if (saved != nullptr && !saved->hasAttribute("Host_test_unknown_key")) return true;
    run_block(p, {}, 512);
    juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
  }
  return false;
}

juce::File host_output_folder() {
  const char* dir = std::getenv("LIRVANE_HOST_OUT");
  return dir != nullptr ? juce::File(dir) : juce::File::getCurrentWorkingDirectory();
}
