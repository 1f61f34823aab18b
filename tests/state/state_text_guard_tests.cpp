// The gate in front of JUCE's XML reader: states as the plug-in writes them pass; malformed texts and
// constructs it never writes (the inputs that broke the reader among them) are refused.
#include <gtest/gtest.h>

#include <string>

#include "state/state_text_guard.h"

namespace {

// The binary form of a state: "VC2!", the text's length (little-endian), the text and a terminator.
std::string blob(const std::string &text)
{
    const auto n = (uint32_t)text.size();
    std::string b = "VC2!";
    for (int i = 0; i < 4; i++)
        b += (char)(n >> (8 * i) & 0xFF);
    return b + text + '\0';
}

bool refused(const std::string &bytes) { return state_text_refusal(bytes.data(), (int)bytes.size()) != nullptr; }

TEST(StateTextGuard, StatesAsThePluginWritesThemPass)
{
    const char *texts[] = {
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<Params Tuning_leader=\"1\" Tuning_i_dim=\"4\" "
        "Tuning_N_keys=\"0\" EdSyn_choix_PC=\"121\" Midi_choix_PC=\"1\"/>",
        "<Params/>",
        "<Params a='x &lt;&gt;&amp;&quot;&apos; &#10;&#233;' b=\"\xC3\xA9\xF0\x9F\x8E\xB5\"></Params>",
        " \r\n<Params a = \"1\" >\n </Params >\n",
        // JUCE's writer escapes every control character of a text.
        "<Params a=\"a&#1;b&#9;&#27;&#31;\"/>",
    };
    for (const char *t : texts)
        EXPECT_FALSE(refused(blob(t))) << t;
    // The stated length governs: what follows it in the block is not read.
    std::string b = blob("<Params/>");
    EXPECT_FALSE(refused(b + "<garbage"));
}

TEST(StateTextGuard, RefusesWhatTheReaderMishandlesAndWhatThePluginNeverWrites)
{
    const struct {
        const char *why;
        std::string bytes;
    } cases[] = {
        // The inputs that sent JUCE's reader past its text or into an endless loop.
        {"lone UTF-8 lead byte", std::string("VC2!\x04\0\0\0<P>\xFF", 12)},
        {"hexadecimal entity cut short", std::string("VC2!\x06\0\0\0<m>&#x", 14)},
        {"hexadecimal entity", std::string("VC2!\x0B\0\0\0<O>&<O>&#x;", 19)},
        {"processing instruction in content", std::string("VC2!\x08\0\0\0<a><?\?>b", 16)},
        // Bytes that are not well-formed UTF-8 or XML characters.
        {"overlong form", blob("<P a=\"\xC0\xAF\"/>")},
        {"surrogate", blob("<P a=\"\xED\xA0\x80\"/>")},
        {"beyond U+10FFFF", blob("<P a=\"\xF4\x90\x80\x80\"/>")},
        {"control character", blob("<P a=\"\x01\"/>")},
        {"reference to the zero character", blob("<P a=\"&#0;\"/>")},
        {"reference beyond U+10FFFF", blob("<P a=\"&#1114112;\"/>")},
        // Constructs the plug-in never writes.
        {"entity of a document type", blob("<P a=\"&nbsp;\"/>")},
        {"bare ampersand", blob("<P a=\"&\"/>")},
        {"child element", blob("<Params><Params/></Params>")},
        {"text content", blob("<Params>text</Params>")},
        {"comment", blob("<!-- c --><Params/>")},
        {"document type", blob("<!DOCTYPE P><Params/>")},
        {"instruction other than the declaration", blob("<?php x?><Params/>")},
        {"second element", blob("<Params/><Params/>")},
        {"mismatched closing tag", blob("<Params></Param>")},
        {"unquoted value", blob("<Params a=1/>")},
        {"attributes without a blank", blob("<Params a=\"1\"b=\"2\"/>")},
        {"unterminated", blob("<Params a=\"1")},
        // Not a state at all.
        {"empty", ""},
        {"header only", std::string("VC2!\x00\0\0\0", 8)},
        {"length 0", std::string("VC2!\0\0\0\0<P/>", 12)},
        {"negative length", std::string("VC2!\xFF\xFF\xFF\xFF<P/>", 12)},
        {"other magic", std::string("VC3!\x04\0\0\0<P/>", 12)},
        {"plain text", "not a state"},
    };
    for (const auto &c : cases)
        EXPECT_TRUE(refused(c.bytes)) << c.why;
    EXPECT_EQ(state_text_refusal(nullptr, 20), state_text_refusal("", 0));
    EXPECT_STREQ(state_text_refusal("", 0), "the saved state is not a text this plug-in writes");
}

}  // namespace
