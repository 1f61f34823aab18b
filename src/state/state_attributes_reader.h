#pragma once
// Reads the root element of a state text that the guard has let through: its tag name and its attributes
// in order, the values with their entities and character references resolved to UTF-8. Linear in the
// text, where the framework's XML reader grows each value one piece at a time, which takes minutes over
// the tens of megabytes that full lists make. Platform-free.
#include <string>
#include <utility>
#include <vector>

struct State_element {
  std::string tag;
  std::vector<std::pair<std::string, std::string>> attributes;
  const std::string* Find(const char* key) const;  // the first attribute of that name, case counting
};

// False when the blob is refused (the guard's rules); the guard's reason in `refusal`.
bool Read_state_element(const void* data, int size, State_element& element, const char*& refusal);
