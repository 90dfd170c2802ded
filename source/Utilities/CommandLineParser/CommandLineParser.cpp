#include "Utilities/CommandLineParser/CommandLineParser.h"

#include <boost/program_options.hpp>
#include <iostream>
#include <sstream>
#include <vector>

#include "GlobalConfiguration/GlobalConfiguration.h"
#include "Utilities/ControlCharacters.h"
#include "Utilities/Logging/Logging.h"
#include "Utilities/To.h"

namespace korvel {
namespace utilities {

namespace options = boost::program_options;

void CommandLineParser::Parse(int argc, const char* const argv[]) {
  LOG_TRACE();
  options::options_description description("Usage", 80, 40);
  // clang-format off
  description.add_options()
      ("help,h", "Print help")
      ("license,l", "Display Korvel license")
      ("version,v", "Display version information")
      ("config,c", options::value<std::string>(), "Configuration file")
      ("run,r", "Basic model run mode")
      ("estimate,e", "Point estimation run mode")
      ("mcmc,m", "Markov Chain Monte Carlo run mode")
      ("profiling,p", "Profiling run mode")
      ("simulation,s", options::value<std::string>(), "Simulation mode (arg = number of candidates)")
      ("projection,f", "Projection mode")
      ("input,i", options::value<std::string>(), "Load free parameter values from file")
      ("seed,g", options::value<int>(), "Random number seed")
      ("query,q", options::value<std::string>(), "Query an object type to see its description and parameters")
      ("debug,d", "Run in debug mode (with debug output)");
  // clang-format on

  std::ostringstream text;
  text << description;
  options_text_ = text.str();

  options::variables_map parameters;
  // The library's messages quote what was typed, line breaks and all: every one is shown with them escaped.
  try {
    options::store(options::parse_command_line(argc, argv, description), parameters);
  } catch (const options::unknown_option& error) {
    // The options it could have been come first, and the error block that ends the run names the one given.
    std::cout << options_text_ << std::endl;
    LOG_FATAL() << "An error occurred while processing the command line. " << EscapeControlCharacters(error.what())
                << ". The options korvel takes are listed above";
  } catch (const options::error_with_option_name& error) {
    // A value an option cannot take, or an option without its value, ends the run as every other error does.
    LOG_FATAL() << EscapeControlCharacters(error.what()) << WhatTheOptionTakes(error.get_option_name());
  } catch (const options::error& error) {
    LOG_FATAL() << EscapeControlCharacters(error.what());
  }
  options::notify(parameters);

  GlobalConfiguration& global = *GlobalConfiguration::Instance();
  if (parameters.count("debug")) global.set_global_value("debug", "true");
  if (parameters.count("config")) global.set_global_value("config_file", parameters["config"].as<std::string>());
  if (parameters.count("input")) global.set_estimate_value_file(parameters["input"].as<std::string>());
  // A seed on the command line seeds the run, in place of the configured default.
  if (parameters.count("seed"))
    global.set_global_value("random_number_seed", std::to_string(parameters["seed"].as<int>()));

  if (parameters.count("help") || parameters.empty()) {
    run_mode_ = RunMode::kHelp;
    return;
  }
  if (parameters.count("version")) {
    run_mode_ = RunMode::kVersion;
    return;
  }
  if (parameters.count("license")) {
    run_mode_ = RunMode::kLicense;
    return;
  }
  if (parameters.count("query")) {
    query_ = parameters["query"].as<std::string>();
    run_mode_ = RunMode::kQuery;
    return;
  }

  const std::vector<std::pair<const char*, RunMode::Type>> model_run_modes = {
      {"run", RunMode::kBasic},           {"estimate", RunMode::kEstimation},   {"mcmc", RunMode::kMCMC},
      {"profiling", RunMode::kProfiling}, {"simulation", RunMode::kSimulation}, {"projection", RunMode::kProjection}};
  unsigned chosen = 0;
  for (const auto& run_mode : model_run_modes) {
    if (parameters.count(run_mode.first)) {
      ++chosen;
      run_mode_ = run_mode.second;
    }
  }
  if (chosen == 0)
    LOG_FATAL() << "No valid run mode has been specified on the command line. Please specify a valid run mode (e.g -r)";
  if (chosen > 1) LOG_FATAL() << "Multiple run modes have been specified on the command line. Only 1 run mode is valid";
  if (run_mode_ == RunMode::kSimulation)
    global.set_simulation_candidates(CandidateCount(parameters["simulation"].as<std::string>()));
}

std::string CommandLineParser::WhatTheOptionTakes(const std::string& option_name) {
  if (option_name == "--simulation")
    return ": -s takes the number of simulation candidates, a whole number from 1 to " +
           std::to_string(GlobalConfiguration::kMaxSimulationCandidates) + " written in digits alone";
  if (option_name == "--seed") return ": -g takes the random number seed, a whole number";
  if (option_name == "--config") return ": -c takes the name of the configuration file";
  if (option_name == "--input") return ": -i takes the name of a file of estimate values";
  if (option_name == "--query") return ": -q takes a block type, a type.sub_type or all";
  return "";
}

// Digits alone, so that neither sign is taken ("-1" would wrap around to four billion candidates), and at least 1,
// since a simulation of no candidates would end as a success with nothing done; anything else is refused in the
// words in which the command-line library refuses a value, with the values -s takes. A count that is a number but
// too large is refused at once, before a run that would take days begins.
int CommandLineParser::CandidateCount(const std::string& text) {
  unsigned count = 0;
  const bool digits_only = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
  if (!digits_only || !utilities::To(text, count) || count == 0) {
    options::invalid_option_value error(text);
    error.set_option_name("simulation");
    error.set_prefix(options::command_line_style::allow_long);
    LOG_FATAL() << EscapeControlCharacters(error.what()) << WhatTheOptionTakes(error.get_option_name());
  }
  if (count > GlobalConfiguration::kMaxSimulationCandidates) {
    LOG_FATAL() << "The number of simulation candidates (-s " << text << ") is more than "
                << GlobalConfiguration::kMaxSimulationCandidates << ", the most that one run simulates";
  }
  return static_cast<int>(count);
}

}  // namespace utilities
}  // namespace korvel
