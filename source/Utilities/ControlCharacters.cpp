/*
 * Finds the first byte that needs escaping and, if there is one, copies the text before it
 * unchanged and escapes the rest, with one test serving both the search and the copy.
 */
#include "Utilities/ControlCharacters.h"

#include <algorithm>

namespace korvel {
namespace utilities {

std::string EscapeControlCharacters(const std::string& text, LineBreaks line_breaks) {
  const auto escapes = [line_breaks](char c) {
    // Unsigned, so bytes of 0x80 and above, UTF-8 included, never escape.
    const unsigned char byte = static_cast<unsigned char>(c);
    return (byte < 0x20 || byte == 0x7f) && !(c == '\n' && line_breaks == LineBreaks::kKept);
  };
  auto first = std::find_if(text.begin(), text.end(), escapes);
  // Most texts hold none: they are returned as they are.
  if (first == text.end()) return text;
  static const char kHex[] = "0123456789abcdef";
  std::string escaped(text.begin(), first);
  for (auto c = first; c != text.end(); ++c) {
    if (!escapes(*c)) {
      escaped += *c;
    } else if (*c == '\n') {
      escaped += "\\n";
    } else if (*c == '\r') {
      escaped += "\\r";
    } else if (*c == '\t') {
      escaped += "\\t";
    } else {
      const unsigned char byte = static_cast<unsigned char>(*c);
      escaped += "\\x";
      // Example: 0x1b gives kHex[1] and kHex[11], so \x1b.
      escaped += kHex[byte >> 4];
      escaped += kHex[byte & 0xf];
    }
  }
  return escaped;
}

}  // namespace utilities
}  // namespace korvel
