// Entry point: parses the command line, answers help, version, licence and query requests, and
// for a model run loads the configuration and runs the model and report threads.
#include <exception>
#include <iostream>
#include <new>
#include <string>
#include <thread>

#include "ConfigurationLoader/Loader.h"
#include "GlobalConfiguration/GlobalConfiguration.h"
#include "Model/Model.h"
#include "Partition/Partition.h"
#include "Query/Query.h"
#include "Reports/Children/StandardHeader.h"
#include "Reports/Manager.h"
#include "Utilities/CommandLineParser/CommandLineParser.h"
#include "Utilities/EarlyEnd.h"
#include "Utilities/InputFiles.h"
#include "Utilities/Logging/Logging.h"
#include "Utilities/VersionStamp.h"

namespace {

// Written before the threads start, read by the model thread.
korvel::RunMode::Type run_mode = korvel::RunMode::kInvalid;

// An exception that no code handled ends the process as an error does, after the ready report text is written, in a
// block that begins as every error's does.
[[noreturn]] void EndUnhandled(const char* what) {
  std::string text = "[ERROR] - Korvel experienced a problem and has stopped execution";
  if (what != nullptr) text += std::string("\n") + what;
  korvel::utilities::Logging::Instance().EndProcess(text, what != nullptr ? what : "");
}

// The top-level handler, on the main thread and around the body of each of the other threads.
template <typename Body>
void RunGuarded(Body body) {
  try {
    body();
  } catch (const std::bad_alloc&) {
    korvel::Partition::RefuseOutOfMemory();
  } catch (const std::exception& error) {
    EndUnhandled(error.what());
  } catch (...) {
    EndUnhandled(nullptr);
  }
}

// Before the run ends early, on an error or a signal, what was ready or held for standard output is written out,
// for at most a bounded time.
void WriteReportsBeforeEnding() { korvel::reports::Manager::Instance().WriteBeforeEnding(); }

}  // namespace

int main(int argc, char* argv[]) {
  using namespace korvel;
  // Before any other thread starts, so that every thread leaves these signals to the one that ends the run on them.
  utilities::EarlyEnd::TakeSignals();
  reports::StandardHeader header;

  GlobalConfiguration& global = *GlobalConfiguration::Instance();
  for (int i = 0; i < argc; ++i) global.command_line_parameters().push_back(argv[i]);

  utilities::Logging& logging = utilities::Logging::Instance();
  RunGuarded([&]() {
    utilities::CommandLineParser parser;
    parser.Parse(argc, argv);
    run_mode = parser.run_mode();

    switch (run_mode) {
      case RunMode::kInvalid:
        LOG_FATAL() << "Invalid run mode specified.";
        break;
      case RunMode::kLicense:
        std::cout << utilities::kLicenceLine << std::endl;
        break;
      case RunMode::kVersion:
        std::cout << utilities::VersionStamp() << std::endl;
        break;
      case RunMode::kHelp:
        std::cout << parser.options_text() << std::endl;
        break;
      case RunMode::kQuery:
        Query::Answer(parser.query(), std::cout);
        break;
      default: {
        bool debug = global.debug_mode();
        if (!debug) header.Prepare();

        // No report that writes in this run may write over the file of estimate values that the run reads.
        const std::string& value_file = global.estimate_value_file();
        if (!value_file.empty())
          utilities::InputFiles::Add(value_file, "its estimate value file (-i)",
                                     utilities::InputFiles::Source::kThisRun);
        configuration::Loader loader;
        loader.LoadConfigFile("");
        global.OverrideGlobalValues(parser.override_values());

        reports::Manager& reports = reports::Manager::Instance();
        utilities::Logging::set_before_ending(&WriteReportsBeforeEnding);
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
  });
  LOG_INFO() << "Done";
  // Output that could not be written ends the run as an error, not as a success.
  logging.FlushStandardOutput();
  // A signal from here on ends the process with nothing more to write.
  utilities::EarlyEnd::MarkNormalEnd();
  return 0;
}
