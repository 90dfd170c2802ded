/*
 * Checks that EscapeControlCharacters writes control bytes, 0x7f included, as backslash escapes,
 * keeps line feeds only under kKept, and passes every other byte unchanged.
 */
#include "Utilities/ControlCharacters.h"

#include <gtest/gtest.h>

#include <string>

namespace korvel {
namespace utilities {
namespace {

struct EscapeCase {
  std::string text;
  LineBreaks line_breaks;
  std::string escaped;
};

TEST(EscapeControlCharacters, EachControlCharacterAsItsEscape) {
  // The NUL case builds its string with an explicit length of 3, since the literal alone would end
  // at the NUL; "\r" is escaped even under kKept.
  const EscapeCase cases[] = {
      {"r0 2500000", LineBreaks::kEscaped, "r0 2500000"},
      {"a\nb", LineBreaks::kEscaped, "a\\nb"},
      {"a\nb", LineBreaks::kKept, "a\nb"},
      {"\r\t", LineBreaks::kKept, "\\r\\t"},
      {std::string("a\0b", 3), LineBreaks::kEscaped, "a\\x00b"},
      {"\x1b[2J\x1f\x7f", LineBreaks::kEscaped, "\\x1b[2J\\x1f\\x7f"},
      // Bytes of UTF-8 text and the backslash itself are text, not control characters.
      {"Bj\xc3\xb8rn\\", LineBreaks::kEscaped, "Bj\xc3\xb8rn\\"},
      {"", LineBreaks::kEscaped, ""},
  };
  for (const EscapeCase& escape : cases)
    EXPECT_EQ(escape.escaped, EscapeControlCharacters(escape.text, escape.line_breaks)) << escape.text;
}

}  // namespace
}  // namespace utilities
}  // namespace korvel
