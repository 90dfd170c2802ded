/*
 * Converts configuration text to values, and values to text for messages. Each To overload refuses
 * text it cannot read whole. The integer overloads share ReadInteger and apply their own ranges,
 * and adouble goes through double. ExpandList splits a list at its commas and reads each
 * "first:last" range through the unsigned To. It counts a range's values before making any of
 * them. Doubles are written with std::to_chars, so their text does not depend on a locale.
 */
#include "Utilities/To.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <locale>
#include <sstream>

namespace korvel {
namespace utilities {
namespace {

// Reads an optional sign and decimal digits; the magnitude must fit in 64 bits.
bool ReadInteger(const std::string& text, bool& negative, std::uint64_t& magnitude) {
  if (text.empty()) return false;
  std::size_t position = 0;
  negative = false;
  if (text[0] == '+' || text[0] == '-') {
    negative = text[0] == '-';
    position = 1;
  }
  // A sign with no digits after it, such as "-", is refused.
  if (position == text.size()) return false;
  magnitude = 0;
  for (; position < text.size(); ++position) {
    char c = text[position];
    if (c < '0' || c > '9') return false;
    magnitude = magnitude * 10 + static_cast<std::uint64_t>(c - '0');
    // Stopping once the magnitude passes 2^32 keeps it far from 64-bit overflow, however many
    // digits follow. Callers still see values up to 2^32 and judge their own range. "12345678901"
    // is refused at its eleventh digit.
    if (magnitude > 0xFFFFFFFFull + 1) return false;
  }
  return true;
}

// The general form with the given significant digits, as a stream with that precision writes it.
std::string GeneralText(double value, int digits) {
  if (!std::isfinite(value)) return NonFiniteText(value);
  char text[40];
  // The general format drops trailing zeros, as %g does, so 0.10000001 written to seven digits
  // reads "0.1".
  const std::to_chars_result written =
      std::to_chars(text, text + sizeof(text), value, std::chars_format::general, digits);
  return std::string(text, written.ptr);
}

}  // namespace

const char* NonFiniteText(double value) { return std::isnan(value) ? "nan" : value > 0.0 ? "inf" : "-inf"; }

std::string ExactText(double value) {
  if (!std::isfinite(value)) return NonFiniteText(value);
  // No shortest form is longer than 24 characters (-2.2250738585072014e-308).
  char text[32];
  // With no format or precision given, to_chars writes the shortest text that reads back as the
  // same double.
  const std::to_chars_result written = std::to_chars(text, text + sizeof(text), value);
  return std::string(text, written.ptr);
}

std::pair<std::string, std::string> DistinctTexts(double first, double second) {
  // 0.0 and -0.0 compare equal, and they come out as "0" and "-0".
  if (first == second) return {ExactText(first), ExactText(second)};
  // Seventeen significant digits tell any two doubles apart.
  for (int digits = 6; digits < 17; ++digits) {
    std::pair<std::string, std::string> texts{GeneralText(first, digits), GeneralText(second, digits)};
    if (texts.first != texts.second) return texts;
  }
  return {GeneralText(first, 17), GeneralText(second, 17)};
}

std::string JoinAsAlternatives(const std::vector<std::string>& names) {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i)
    text += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + names[i];
  return text;
}

std::vector<std::string> SplitAt(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    std::size_t found = text.find(separator, start);
    if (found == std::string::npos) {
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, found - start));
    // A separator at the very end gives an empty last part.
    start = found + 1;
  }
}

std::string ToLowercase(const std::string& text) {
  std::string result(text);
  // The cast to unsigned char keeps tolower defined for bytes above 127.
  for (char& c : result) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return result;
}

bool To(const std::string& text, std::string& target) {
  target = text;
  return true;
}

bool To(const std::string& text, double& target) {
  // Leading space is refused because the stream would skip it silently.
  if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
  std::istringstream stream(text);
  // The classic locale fixes "." as the decimal point, whatever locale the program runs in.
  stream.imbue(std::locale::classic());
  double value = 0.0;
  stream >> value;
  if (stream.fail()) return false;
  // Anything left after the number, as in "1.5x", makes the text fail.
  if (stream.peek() != std::char_traits<char>::eof()) return false;
  target = value;
  return true;
}

bool To(const std::string& text, adouble& target) {
  double value = 0.0;
  if (!To(text, value)) return false;
  target = value;
  return true;
}

// A leading "-" is refused: wrapping it modulo 2^32 would turn -1 years into 4294967295.
bool To(const std::string& text, unsigned& target) {
  bool negative = false;
  std::uint64_t magnitude = 0;
  // ReadInteger lets 4294967296 through; the bound here refuses it.
  if (!ReadInteger(text, negative, magnitude) || negative || magnitude > 0xFFFFFFFFull) return false;
  target = static_cast<unsigned>(magnitude);
  return true;
}

bool To(const std::string& text, int& target) {
  bool negative = false;
  std::uint64_t magnitude = 0;
  if (!ReadInteger(text, negative, magnitude)) return false;
  // The negative bound is one larger, so "-2147483648" is accepted. It is negated in 64 bits,
  // where 2^31 does not overflow.
  if (negative ? magnitude > 2147483648ull : magnitude > 2147483647ull) return false;
  std::int64_t value = negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
  target = static_cast<int>(value);
  return true;
}

bool To(const std::string& text, bool& target) {
  // The numeric forms are matched exactly, so "-1" and "2" are refused.
  if (text == "1" || text == "+1") {
    target = true;
    return true;
  }
  if (text == "0" || text == "+0" || text == "-0") {
    target = false;
    return true;
  }
  std::string lower = ToLowercase(text);
  if (lower == "t" || lower == "true" || lower == "yes" || lower == "y") {
    target = true;
    return true;
  }
  if (lower == "f" || lower == "false" || lower == "no" || lower == "n") {
    target = false;
    return true;
  }
  return false;
}

bool To(unsigned value, std::string& target) {
  target = std::to_string(value);
  return true;
}

bool To(int value, std::string& target) {
  target = std::to_string(value);
  return true;
}

ListExpansion ExpandList(const std::string& text, std::vector<std::string>& result) {
  result.clear();
  // Every piece gives at least one value, so a text of too many pieces is refused before it is split.
  if (static_cast<std::size_t>(std::count(text.begin(), text.end(), ',')) >= kMaxListValues)
    return ListExpansion::kTooLarge;
  const std::vector<std::string> pieces = SplitAt(text, ',');

  std::vector<std::string> values;
  for (const std::string& piece : pieces) {
    std::size_t colon = piece.find(':');
    if (colon == std::string::npos) {
      // A piece without a colon is kept as written, unchecked and possibly empty.
      if (values.size() == kMaxListValues) return ListExpansion::kTooLarge;
      values.push_back(piece);
      continue;
    }
    // A second colon, as in "1:2:3", makes the list malformed. Each bound must read as an
    // unsigned, so "-1:3" is malformed too.
    if (piece.find(':', colon + 1) != std::string::npos) return ListExpansion::kMalformed;
    unsigned first = 0;
    unsigned last = 0;
    if (!To(piece.substr(0, colon), first) || !To(piece.substr(colon + 1), last)) return ListExpansion::kMalformed;
    // Counted before anything is appended, so a range of four billion values costs nothing.
    std::uint64_t count = (first <= last ? last - first : first - last) + 1ull;
    if (count + values.size() > kMaxListValues) return ListExpansion::kTooLarge;
    // Step with a wider integer so that ranges ending at 0 or at the largest value stop.
    std::int64_t step = first <= last ? 1 : -1;
    // "5:3" gives 5, 4, 3.
    for (std::int64_t value = first;; value += step) {
      values.push_back(std::to_string(static_cast<unsigned>(value)));
      if (value == static_cast<std::int64_t>(last)) break;
    }
  }
  // Swapping only here leaves result as cleared above after any early return.
  result.swap(values);
  return ListExpansion::kExpanded;
}

std::vector<std::string> ExpandList(const std::string& text) {
  std::vector<std::string> result;
  // The status is dropped, and on failure the result is left empty.
  ExpandList(text, result);
  return result;
}

}  // namespace utilities
}  // namespace korvel
