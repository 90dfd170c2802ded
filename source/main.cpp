// Entry point: parses the command line, answers help, version, licence and query requests, and
// for a model run loads the configuration and runs the model and report threads.
#include <cstdlib>
#include <exception>
#include <iostream>
#include <thread>

#include "ConfigurationLoader/Loader.h"
#include "GlobalConfiguration/GlobalConfiguration.h"
#include "Model/Model.h"
#include "Reports/Children/StandardHeader.h"
#include "Reports/Manager.h"
#include "Utilities/CommandLineParser/CommandLineParser.h"
#include "Utilities/Logging/Logging.h"
#include "Utilities/VersionStamp.h"

namespace {

// Written before the threads start, read by the model thread.
korvel::RunMode::Type run_mode = korvel::RunMode::kInvalid;

void ReportUnhandled(const char* what) {
  std::cout << "## ERROR - Korvel experienced a problem and has stopped execution" << std::endl;
  if (what != nullptr) std::cout << what << std::endl;
}

// An exception escaping a thread ends the process as the top-level handler would.
template <typename Body>
void RunGuarded(Body body) {
  try {
    body();
  } catch (const std::exception& error) {
    ReportUnhandled(error.what());
    std::cout.flush();
    std::_Exit(255);
  } catch (...) {
    ReportUnhandled(nullptr);
    std::cout.flush();
    std::_Exit(255);
  }
}

}  // namespace

int main(int argc, char* argv[]) {
  using namespace korvel;
  reports::StandardHeader header;

  GlobalConfiguration& global = *GlobalConfiguration::Instance();
  for (int i = 0; i < argc; ++i) global.command_line_parameters().push_back(argv[i]);

  try {
    utilities::CommandLineParser parser;
    parser.Parse(argc, argv);
    run_mode = parser.run_mode();

    switch (run_mode) {
      case RunMode::kInvalid:
        LOG_FATAL() << "Invalid run mode specified.";
        break;
      case RunMode::kLicense:
        std::cout << "License has not been implemented yet" << std::endl;
        break;
      case RunMode::kVersion:
        std::cout << utilities::VersionStamp() << std::endl;
        break;
      case RunMode::kHelp:
        std::cout << parser.options_text() << std::endl;
        // A mistyped option must not look like success.
        if (parser.had_unknown_option()) return 255;
        break;
      case RunMode::kQuery:
        break;
      default: {
        bool debug = global.debug_mode();
        if (!debug) header.Prepare();

        configuration::Loader loader;
        loader.LoadConfigFile("");
        global.OverrideGlobalValues(parser.override_values());

        reports::Manager& reports = reports::Manager::Instance();
        std::thread model_thread([&reports]() {
          RunGuarded([&reports]() {
            Model::Instance()->Start(run_mode);
            reports.StopFlushing();
          });
        });
        std::thread report_thread([&reports]() { RunGuarded([&reports]() { reports.FlushReports(); }); });
        model_thread.join();
        report_thread.join();

        if (!debug) header.Finalise();
        break;
      }
    }
  } catch (const std::exception& error) {
    ReportUnhandled(error.what());
    return 255;
  } catch (...) {
    ReportUnhandled(nullptr);
    return 255;
  }

  LOG_INFO() << "Done";
  return 0;
}
