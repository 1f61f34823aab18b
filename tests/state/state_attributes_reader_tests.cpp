// The reader of a state's root element: tag, attributes in order, entities and references resolved.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "state/state_attributes_reader.h"

namespace {

// Wraps a text in the binary form the reader expects: the magic, the length with its lowest byte
// first, the text and a zero byte. A length of 300 is written as 2C 01 00 00.
std::string Blob(const std::string& xml) {
  const uint32_t n = uint32_t(xml.size());
  std::string b = "VC2!";
  for (int i = 0; i < 4; ++i) b += char((n >> (8 * i)) & 0xFF);
  return b + xml + '\0';
}

TEST(StateElementReader, ReadsTheRootsAttributesInOrderWithTheirEntitiesResolved) {
  const std::string blob = Blob("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <Params a=\"1\" b = 'x&amp;y' "
                                "c=\"&lt;&gt;&quot;&apos;&#10;&#233;\u00e9\" a=\"2\"/>");
  State_element e;
  const char* refusal = nullptr;
  ASSERT_TRUE(Read_state_element(blob.data(), int(blob.size()), e, refusal));
  EXPECT_EQ(e.tag, "Params");
  ASSERT_EQ(e.attributes.size(), 4u);
  EXPECT_EQ(*e.Find("a"), "1") << "the first of two";
  EXPECT_EQ(*e.Find("b"), "x&y");
  // The numeric reference and the letter written directly must give the same UTF-8 bytes.
  EXPECT_EQ(*e.Find("c"), "<>\"'\n\u00e9\u00e9");
  EXPECT_EQ(e.Find("A"), nullptr) << "names count their case";
}

TEST(StateElementReader, AnElementWithContentOrNoAttributesAndARefusedText) {
  State_element e;
  const char* refusal = nullptr;
  // Blanks between the tags do not count as content.
  const std::string closed = Blob("<PARAMS>  </PARAMS>");
  ASSERT_TRUE(Read_state_element(closed.data(), int(closed.size()), e, refusal));
  EXPECT_EQ(e.tag, "PARAMS");
  EXPECT_TRUE(e.attributes.empty());
  // The header states the length of the shortened text, so the block itself is consistent and the
  // refusal comes from the unfinished tag.
  const std::string cut = Blob("<Params a=\"1\"");
  EXPECT_FALSE(Read_state_element(cut.data(), int(cut.size()), e, refusal));
  EXPECT_NE(refusal, nullptr);
}

}  // namespace
