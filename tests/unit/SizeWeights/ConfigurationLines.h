// Loads configuration text through the real loader and factory, and catches the text of a fatal error.
#ifndef KORVEL_TESTS_UNIT_SIZEWEIGHTS_CONFIGURATIONLINES_H_
#define KORVEL_TESTS_UNIT_SIZEWEIGHTS_CONFIGURATIONLINES_H_

#include <functional>
#include <string>
#include <vector>

#include "ConfigurationLoader/Loader.h"
#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace testing {

// The lines become lines 1, 2, ... of the file "t.txt", so messages locate them by their position.
inline void LoadConfigurationLines(const std::vector<std::string>& lines) {
  configuration::Loader loader;
  unsigned number = 0;
  for (const std::string& text : lines) loader.AddFileLine(configuration::FileLine{"t.txt", ++number, text});
  loader.ParseFileLines();
}

// The message of the fatal error that call ends with, or "no error".
inline std::string FatalMessage(const std::function<void()>& call) {
  try {
    call();
  } catch (const utilities::FatalError& error) {
    return error.what();
  }
  return "no error";
}

}  // namespace testing
}  // namespace korvel

#endif  // KORVEL_TESTS_UNIT_SIZEWEIGHTS_CONFIGURATIONLINES_H_
