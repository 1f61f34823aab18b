// The plug-in state as a host hands it back: the guard, then, for what it lets through, the reading
// JUCE's AudioProcessor::getXmlFromBinary does (its header, then XmlDocument on the UTF-8 text), which
// must then yield an element, the same that the plug-in's own reader gives; then the readers and the
// check of the lists it carries.
#include <juce_core/juce_core.h>

#include "fuzz_targets.h"
#include <sstream>

#include "state/list_check.h"
#include "state/state_attributes_reader.h"
#include "state/state_text_guard.h"
#include "tuning/STL.h"
#include "tuning/lirvane.h"

namespace
{
std::string attribute(const juce::XmlElement &xml, const char *key)
{
    return xml.getStringAttribute(key).toStdString();
}

std::vector<std::string> names_of(const std::string &text)
{
    std::vector<std::string> names;
    std::istringstream is(text);
    is >> names;
    return names;
}
}  // namespace

int fuzz_state(const uint8_t *data, size_t size)
{
    if (size > INT32_MAX || state_text_refusal(data, (int)size))
        return 0;
    const auto stated = (int)juce::ByteOrder::littleEndianInt(data + 4);
    const auto text = juce::String::fromUTF8(reinterpret_cast<const char *>(data) + 8, juce::jmin((int)size - 8, stated));
    const auto xml = juce::parseXML(text);
    if (xml == nullptr)
        __builtin_trap();  // the guard let through a text the reader refuses
    // The plug-in's own reader of the root gives what JUCE's gives.
    State_element element;
    const char *refusal = nullptr;
    if (!Read_state_element(data, (int)size, element, refusal) || element.tag != xml->getTagName().toStdString() ||
        (int)element.attributes.size() != xml->getNumAttributes())
        __builtin_trap();
    for (int i = 0; i < xml->getNumAttributes(); i++)
        if (element.attributes[size_t(i)].first != xml->getAttributeName(i).toStdString() ||
            element.attributes[size_t(i)].second != xml->getAttributeValue(i).toStdString())
            __builtin_trap();
    std::vector<std::vector<std::vector<int>>> temperaments;
    if (Read_temperament_list(attribute(*xml, "S_Tuning_L_temperaments"), temperaments) &&
        temperaments.size() > size_t(max_list_entries))
        __builtin_trap();
    Temperament_list_refusal(names_of(attribute(*xml, "S_Tuning_L_temperaments_name")), temperaments);
    std::vector<std::vector<Note>> chords;
    if (Read_chord_list(attribute(*xml, "S_Manager_L_chords"), chords) && chords.size() > size_t(max_list_entries))
        __builtin_trap();
    Chord_list_refusal(names_of(attribute(*xml, "S_Manager_L_chords_name")), chords);
    return 0;
}
