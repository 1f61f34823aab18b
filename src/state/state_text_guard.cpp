#include "state/state_text_guard.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>

namespace {

// Well-formed UTF-8: no stray continuation, no overlong form, no surrogate, nothing above U+10FFFF,
// and no control character that XML forbids (every one but tab, line feed and carriage return).
bool valid_utf8(const unsigned char* p, size_t n) {
  for (size_t i = 0; i < n;) {
    const unsigned c = p[i];
    if (c < 0x80) {
      if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return false;
      i++;
      continue;
    }
    size_t len;
    uint32_t cp, min;
    if ((c & 0xE0) == 0xC0) {
      len = 2, cp = c & 0x1F, min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
      len = 3, cp = c & 0x0F, min = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
      len = 4, cp = c & 0x07, min = 0x10000;
    } else {
      return false;
    }
    if (n - i < len) return false;
    for (size_t k = 1; k < len; k++) {
      if ((p[i + k] & 0xC0) != 0x80) return false;
      cp = cp << 6 | (p[i + k] & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += len;
  }
  return true;
}

struct Scanner {
  const char* p;
  const char* end;

  bool at_end() const { return p == end; }
  bool peek(char c) const { return p < end && *p == c; }
  bool take(char c) {
    if (!peek(c)) return false;
    p++;
    return true;
  }
  bool take(const char* s) {
    const size_t n = std::strlen(s);
    if ((size_t)(end - p) < n || std::memcmp(p, s, n) != 0) return false;
    p += n;
    return true;
  }
  // White space; true when there was some.
  bool blanks() {
    const char* from = p;
    while (p < end && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r')) p++;
    return p != from;
  }
  // An ASCII name as the plug-in writes them; returns its length, 0 for none.
  size_t name() {
    const char* from = p;
    auto first = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':'; };
    auto next = [&](char c) { return first(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; };
    if (p < end && first(*p))
      for (p++; p < end && next(*p);) p++;
    return (size_t)(p - from);
  }
  // After "&": one of the five named entities or a decimal reference to any character but 0. JUCE's
  // writer escapes every control character of a text as such a reference ("&#1;"), so a state it wrote
  // holds them, and the reader resolves them.
  bool entity() {
    for (const char* e : {"lt;", "gt;", "amp;", "quot;", "apos;"})
      if (take(e)) return true;
    if (!take('#')) return false;
    uint32_t cp = 0;
    int digits = 0;
    for (; p < end && *p >= '0' && *p <= '9'; p++) {
      if (++digits > 7) return false;
      cp = cp * 10 + (uint32_t)(*p - '0');
    }
    return digits > 0 && take(';') && cp > 0 && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
  }
  // A quoted attribute value.
  bool value() {
    const char q = p < end ? *p : 0;
    if (q != '"' && q != '\'') return false;
    for (p++; p < end && *p != q;) {
      if (*p == '<') return false;
      if (*p++ == '&' && !entity()) return false;
    }
    return take(q);
  }
  // "<?xml ... ?>" at the start, holding no markup.
  bool declaration() {
    if (!take("<?xml") || !blanks()) return false;
    for (; p < end && *p != '?'; p++)
      if (*p == '<' || *p == '>' || *p == '&') return false;
    return take("?>");
  }
  // One element: attributes, then "/>", or ">" and white space up to its own closing tag.
  bool element() {
    if (!take('<')) return false;
    const char* tag = p;
    const size_t tag_len = name();
    if (tag_len == 0) return false;
    for (;;) {
      const bool spaced = blanks();
      if (take("/>")) return true;
      if (take('>')) break;
      if (!spaced || name() == 0) return false;
      blanks();
      if (!take('=')) return false;
      blanks();
      if (!value()) return false;
    }
    blanks();
    if (!take("</")) return false;
    const char* closing = p;
    if (name() != tag_len || std::memcmp(closing, tag, tag_len) != 0) return false;
    blanks();
    return take('>');
  }
};

}  // namespace

const char* state_text_refusal(const void* data, int size) {
  static const char* const refused = "the saved state is not a text this plug-in writes";
  const auto* b = static_cast<const unsigned char*>(data);
  if (b == nullptr || size <= 8 || std::memcmp(b, "VC2!", 4) != 0) return refused;
  const uint32_t stated = (uint32_t)b[4] | (uint32_t)b[5] << 8 | (uint32_t)b[6] << 16 | (uint32_t)b[7] << 24;
  if (stated == 0 || stated > INT32_MAX) return refused;
  // The reader takes the stated length, or what the block holds when that is shorter.
  const size_t n = stated < (uint32_t)(size - 8) ? stated : (size_t)(size - 8);
  const char* text = reinterpret_cast<const char*>(b + 8);
  if (!valid_utf8(b + 8, n)) return refused;
  Scanner s{text, text + n};
  s.blanks();
  if (s.peek('<') && s.p + 1 < s.end && s.p[1] == '?') {
    if (!s.declaration()) return refused;
    s.blanks();
  }
  if (!s.element()) return refused;
  s.blanks();
  return s.at_end() ? nullptr : refused;
}
