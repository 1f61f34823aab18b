// The plug-in state as a host hands it back: the guard, then, for what it lets through, the reading
// JUCE's AudioProcessor::getXmlFromBinary does (its header, then XmlDocument on the UTF-8 text),
// which must then yield an element.
#include <juce_core/juce_core.h>

#include "fuzz_targets.h"
#include "state/state_text_guard.h"

int fuzz_state(const uint8_t *data, size_t size)
{
    if (size > INT32_MAX || state_text_refusal(data, (int)size))
        return 0;
    const auto stated = (int)juce::ByteOrder::littleEndianInt(data + 4);
    const auto text = juce::String::fromUTF8(reinterpret_cast<const char *>(data) + 8, juce::jmin((int)size - 8, stated));
    if (juce::parseXML(text) == nullptr)
        __builtin_trap();  // the guard let through a text the reader refuses
    return 0;
}
