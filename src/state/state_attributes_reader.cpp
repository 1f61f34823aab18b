/*
 * Turns the saved block into a tag name and a list of attributes in one forward pass. The guard
 * runs first and the scanning relies on it: apart from the tag name's loop, the loops look for a
 * delimiter without testing for the end, so any shape the guard starts to accept must be handled
 * here too. Values are copied in runs, with references resolved between them.
 */
#include "state/state_attributes_reader.h"

#include <cstdint>
#include <cstring>

#include "state/state_text_guard.h"

const std::string* State_element::Find(const char* key) const {
  for (const auto& attribute : attributes)
    if (attribute.first == key) return &attribute.second;
  return nullptr;
}

namespace {
bool Blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Packs the low bits six at a time into continuation bytes: 233 (0xE9) becomes 0xC3 0xA9.
void Append_utf8(std::string& s, uint32_t cp) {
  if (cp < 0x80) {
    s += char(cp);
  } else if (cp < 0x800) {
    s += char(0xC0 | (cp >> 6)), s += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    s += char(0xE0 | (cp >> 12)), s += char(0x80 | ((cp >> 6) & 0x3F)), s += char(0x80 | (cp & 0x3F));
  } else {
    s += char(0xF0 | (cp >> 18)), s += char(0x80 | ((cp >> 12) & 0x3F)), s += char(0x80 | ((cp >> 6) & 0x3F));
    s += char(0x80 | (cp & 0x3F));
  }
}

// After "&", within a value the guard has checked: one of the five entities or a decimal reference.
const char* Entity(const char* p, std::string& out) {
  static const struct {
    const char* name;
    char c;
  } named[] = {{"lt;", '<'}, {"gt;", '>'}, {"amp;", '&'}, {"quot;", '"'}, {"apos;", '\''}};
  for (const auto& e : named)
    if (std::strncmp(p, e.name, std::strlen(e.name)) == 0) {
      out += e.c;
      return p + std::strlen(e.name);
    }
  uint32_t cp = 0;
  // The first ++p steps over '#'. The guard allows at most seven digits, so cp cannot overflow.
  for (++p; *p != ';'; ++p) cp = cp * 10 + uint32_t(*p - '0');
  Append_utf8(out, cp);
  return p + 1;
}
}  // namespace

bool Read_state_element(const void* data, int size, State_element& element, const char*& refusal) {
  refusal = state_text_refusal(data, size);
  if (refusal) return false;
  const auto* b = static_cast<const unsigned char*>(data);
  const uint32_t stated = uint32_t(b[4]) | uint32_t(b[5]) << 8 | uint32_t(b[6]) << 16 | uint32_t(b[7]) << 24;
  const char* p = reinterpret_cast<const char*>(b + 8);
  // The shorter length wins: a stated 500 in a block of 108 bytes gives 100, the header taking 8.
  const char* end = p + (stated < uint32_t(size - 8) ? stated : uint32_t(size - 8));
  // The guard has checked the shape: an optional declaration, then "<" name, attributes, "/>" or ">".
  while (Blank(*p)) ++p;
  if (p[1] == '?') p = std::strstr(p, "?>") + 2;
  while (*p != '<') ++p;
  const char* tag = ++p;
  while (p < end && !Blank(*p) && *p != '/' && *p != '>') ++p;
  element.tag.assign(tag, p);
  element.attributes.clear();
  for (;;) {
    while (Blank(*p)) ++p;
    if (*p == '/' || *p == '>') return true;
    const char* name = p;
    while (!Blank(*p) && *p != '=') ++p;
    std::string key(name, p);
    while (*p != '"' && *p != '\'') ++p;
    // The value ends at the kind of quote that opened it, so the other kind can stand inside as
    // plain text.
    const char quote = *p++;
    std::string value;
    while (*p != quote) {
      const char* run = p;
      while (*p != quote && *p != '&') ++p;
      value.append(run, p);
      if (*p == '&') p = Entity(p + 1, value);
    }
    ++p;
    element.attributes.emplace_back(std::move(key), std::move(value));
  }
}
