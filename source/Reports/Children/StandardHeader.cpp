#include "Reports/Children/StandardHeader.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <iostream>
#include <sstream>
#include <string>

#include "GlobalConfiguration/GlobalConfiguration.h"
#include "Utilities/ControlCharacters.h"
#include "Utilities/Environment.h"
#include "Utilities/VersionStamp.h"

namespace korvel {
namespace reports {

StandardHeader::StandardHeader() : start_time_(static_cast<std::int64_t>(std::time(nullptr))) {}

void StandardHeader::DoPrepare() {
  std::ostringstream header;
  header << "Korvel\n";

  // The arguments and the environment are outside text: written with their control characters as escapes, none of
  // them can put a line of its own, such as a report's, into the output.
  using utilities::EscapeControlCharacters;
  header << "Call: ";
  for (const std::string& argument : GlobalConfiguration::Instance()->command_line_parameters())
    header << EscapeControlCharacters(argument) << " ";
  header << "\n";

  // ctime's text ends with its own line break. Only the main thread runs at this point.
  std::time_t start_time = static_cast<std::time_t>(start_time_);
  header << "Date: " << std::ctime(&start_time);
  header << "Version: " << utilities::VersionStamp() << "\n";
  header << utilities::kLicenceLine << "\n";
  header << "Environment: machine:" << EscapeControlCharacters(utilities::Environment::MachineName())
         << ", user:" << EscapeControlCharacters(utilities::Environment::UserName())
         << ", os:" << EscapeControlCharacters(utilities::Environment::OperatingSystem())
         << ", pid:" << utilities::Environment::ProcessId() << "\n";

  std::cout << header.str() << "\n";
  std::cout.flush();
}

void StandardHeader::DoFinalise() {
  double elapsed = static_cast<double>(static_cast<std::int64_t>(std::time(nullptr)) - start_time_);
  WriteElapsedTime(std::cout, elapsed);
  std::cout.flush();
}

void StandardHeader::WriteElapsedTime(std::ostream& out, double elapsed_seconds) {
  double value = 0.0;
  const char* unit = nullptr;
  if (elapsed_seconds < 60.0) {
    value = std::max(elapsed_seconds, 1.0);
    unit = elapsed_seconds <= 1.0 ? " second" : " seconds";
  } else if (elapsed_seconds / 60.0 < 60.0) {
    value = elapsed_seconds / 60.0;
    unit = value == 1.0 ? " minute" : " minutes";
  } else {
    value = elapsed_seconds / 3600.0;
    unit = value == 1.0 ? " hour" : " hours";
  }

  // General notation with the integral digits and at most three decimals.
  out.unsetf(std::ios_base::floatfield);
  out.precision(static_cast<std::streamsize>(std::floor(std::log10(value))) + 4);
  out << "Total elapsed time: " << value << unit << "\n";
  out << "Completed\n";
}

}  // namespace reports
}  // namespace korvel
