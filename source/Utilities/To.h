// Conversions of configuration text to values: To reports failure, ToInline must succeed.
#ifndef KORVEL_UTILITIES_TO_H_
#define KORVEL_UTILITIES_TO_H_

#include "Utilities/Types.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace utilities {

std::string ToLowercase(const std::string& text);
// Splits at every occurrence of separator; adjacent separators give empty parts, an empty text one empty part.
std::vector<std::string> SplitAt(const std::string& text, char separator);
// Alternatives as a message offers them: "a", "a or b", "a, b or c".
std::string JoinAsAlternatives(const std::vector<std::string>& names);
// A value that is not finite as messages name it: "inf", "-inf" or "nan", whatever the sign of a NaN.
const char* NonFiniteText(double value);
// The shortest text that To reads back as the very same double, for values that a later run reads again; a value
// that is not finite as NonFiniteText names it.
std::string ExactText(double value);
// Two values for a message that sets them side by side, such as an estimate's value and its bound: in the stream's
// six significant digits where those tell them apart, else in the fewest digits that do, so that values that differ
// never read alike; equal values both in their shortest exact text.
std::pair<std::string, std::string> DistinctTexts(double first, double second);

// Converts text into target; false, with target unchanged, when the text does not convert.
bool To(const std::string& text, std::string& target);
bool To(const std::string& text, adouble& target);
bool To(const std::string& text, double& target);
bool To(const std::string& text, unsigned& target);
bool To(const std::string& text, int& target);
// Boolean texts: 1, +1, 0, +0, -0, or t/true/yes/y/f/false/no/n in any letter case.
bool To(const std::string& text, bool& target);
bool To(unsigned value, std::string& target);
bool To(int value, std::string& target);

namespace detail {
inline std::string Describe(const std::string& value) { return value; }
template <typename T>
std::string Describe(const T& value) {
  std::ostringstream text;
  text << value;
  return text.str();
}
}  // namespace detail

// A conversion that cannot fail on correct input; failure is a coding error.
template <typename Target, typename Source>
Target ToInline(const Source& value) {
  Target result{};
  if (!To(value, result)) LOG_CODE_ERROR() << "Failed to do an inline conversion from " << detail::Describe(value);
  return result;
}

// The most values one list may hold, written out or made by ranges: far more than any model needs (a century of
// years by a hundred ages is 10,000 values), and few enough that a runaway list is refused long before it fills
// memory or takes minutes to convert.
constexpr std::size_t kMaxListValues = 1000000;

// How ExpandList ended.
enum class ListExpansion { kExpanded, kMalformed, kTooLarge };

// Expands "1,3:5" into 1 3 4 5 in result; result is empty unless the text expanded. A list of more than
// kMaxListValues values is too large.
ListExpansion ExpandList(const std::string& text, std::vector<std::string>& result);
// The same, for callers that need not tell why: an empty result means the text was malformed or too large.
std::vector<std::string> ExpandList(const std::string& text);

}  // namespace utilities
}  // namespace korvel

#endif  // KORVEL_UTILITIES_TO_H_
