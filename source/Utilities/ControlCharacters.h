// Control characters of outside text (the configuration, the environment, the command line) written as escapes, so
// that such text, echoed in the output, can neither begin a line of its own there nor drive a terminal.
#ifndef KORVEL_UTILITIES_CONTROLCHARACTERS_H_
#define KORVEL_UTILITIES_CONTROLCHARACTERS_H_

#include <string>

namespace korvel {
namespace utilities {

// Whether line breaks are text of the writer's own (a message of several lines) or outside text like the rest.
enum class LineBreaks { kKept, kEscaped };

// The text with each control character (below 0x20, and 0x7f) written as \n, \r, \t or \xHH; a line break kept as
// it is where line_breaks says so. Every other byte, UTF-8 text included, stays as it is.
std::string EscapeControlCharacters(const std::string& text, LineBreaks line_breaks = LineBreaks::kEscaped);

}  // namespace utilities
}  // namespace korvel

#endif  // KORVEL_UTILITIES_CONTROLCHARACTERS_H_
