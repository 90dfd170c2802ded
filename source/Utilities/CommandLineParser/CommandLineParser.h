// Reads the command line into one run mode and the global values it sets.
#ifndef KORVEL_UTILITIES_COMMANDLINEPARSER_COMMANDLINEPARSER_H_
#define KORVEL_UTILITIES_COMMANDLINEPARSER_COMMANDLINEPARSER_H_

#include <map>
#include <string>

#include "Model/RunMode.h"

namespace korvel {
namespace utilities {

class CommandLineParser {
 public:
  CommandLineParser() = default;
  virtual ~CommandLineParser() = default;

  // Chooses the run mode and sets "debug", "config_file", "random_number_seed" and the file of estimate values.
  void Parse(int argc, const char* const argv[]);

  RunMode::Type run_mode() const { return run_mode_; }
  // The text of -q, which the caller answers in the query run mode.
  const std::string& query() const { return query_; }
  const std::string& options_text() const { return options_text_; }
  const std::map<std::string, std::string>& override_values() const { return override_values_; }

 private:
  // What follows the library's words on a value that an option cannot take: the values it takes.
  static std::string WhatTheOptionTakes(const std::string& option_name);
  static int CandidateCount(const std::string& text);

  RunMode::Type run_mode_ = RunMode::kInvalid;
  std::string options_text_;
  std::string query_;
  std::map<std::string, std::string> override_values_;
};

}  // namespace utilities
}  // namespace korvel

#endif  // KORVEL_UTILITIES_COMMANDLINEPARSER_COMMANDLINEPARSER_H_
