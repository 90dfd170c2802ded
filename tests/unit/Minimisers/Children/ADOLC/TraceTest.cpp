// The estimation's trace holds its text back, and writes it out at the end of each iteration and before anything
// else reaches standard output, so that every line keeps its place among the others.
#include "Minimisers/Children/ADOLC/Trace.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstddef>
#include <iostream>
#include <limits>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Doubles/TestReport.h"
#include "Minimisers/Children/ADOLC/Callback.h"
#include "Minimisers/Children/ADOLC/Engine.h"
#include "ModelFixture.h"
#include "Utilities/EarlyEnd.h"
#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace minimisers {
namespace adolc {
namespace {

using testsupport::CapturedStandardOutput;
using testsupport::TestReport;

class TraceTest : public testing::ModelFixture {};

TEST_F(TraceTest, HeldBackTextGoesOutAtEachFlushAndBeforeAnyOtherOutput) {
  CapturedStandardOutput output;
  TestReport report("written_out");
  report.set_text("report\n");
  std::string expected;
  {
    Trace trace;
    trace.Write() << "first " << 0.1 + 0.2;
    trace.Begin() << "start -->";
    EXPECT_EQ(expected, output.text());
    // A log line, a warning or an error comes after the whole lines of the trace written before it; the line left
    // open waits until it is finished, so that nothing is written into it.
    utilities::Logging::Instance().LogAlways("a log line");
    expected += "first 0.3\na log line\n";
    EXPECT_EQ(expected, output.text());
    // A report that the report thread writes out.
    trace.Write() << " end";
    report.Execute();
    report.FlushCache();
    expected += "start --> end\nreport\n*end\n\n";
    EXPECT_EQ(expected, output.text());
    trace.Write() << "iteration";
    trace.Flush();
    expected += "iteration\n";
    EXPECT_EQ(expected, output.text());
    trace.Write() << "last";
  }
  expected += "last\n";
  EXPECT_EQ(expected, output.text());
}

// The numbers are kept as they are and formatted only as the text goes out, as a stream writes them by default: the
// stream is the reference. A line begun and left open keeps its numbers until the line is finished.
TEST_F(TraceTest, NumbersGoOutAsAStreamWritesThem) {
  const double kInfinity = std::numeric_limits<double>::infinity();
  const std::vector<double> reals = {0.1 + 0.2,    1e-5,     123456789.0, -0.0,      1.0 / 3.0,  2.5e300,     1e-310,
                                     -41.31640625, 100000.0, 1000000.0,   kInfinity, -kInfinity, std::nan("")};
  CapturedStandardOutput output;
  std::ostringstream expected;
  {
    Trace trace;
    (trace.Write() << "reals: ").List(reals, ", ");
    (expected << "reals: ");
    for (double value : reals) expected << value << ", ";
    expected << '\n';
    trace.Write() << "whole " << -3 << ' ' << std::size_t(18446744073709551615u) << ' ' << true << ' ' << 7L;
    expected << "whole " << -3 << ' ' << std::size_t(18446744073709551615u) << ' ' << true << ' ' << 7L << '\n';
    const adouble active = 14.7318;
    trace.Write() << "active " << active;
    expected << "active " << active << '\n';
    trace.Begin() << "open " << 2.5;
    trace.Flush();
    EXPECT_EQ(expected.str(), output.text());
    trace.Write() << " and " << 0.125;
    expected << "open " << 2.5 << " and " << 0.125 << '\n';
    trace.Begin() << "last " << 6.0;
    expected << "last " << 6.0 << '\n';
  }
  EXPECT_EQ(expected.str(), output.text());
}

// A run that a signal ends while the trace holds a line begun and not finished writes that line, ended, before the
// process ends with the signal's status: here with nothing else to write before the end, in a process of its own.
TEST_F(TraceTest, ASignalsEndWritesTheLineTheTraceLeftUnfinished) {
  auto run = [] {
    // Standard output is read where the death test reads: on standard error.
    std::cout.rdbuf(std::cerr.rdbuf());
    utilities::Logging::set_before_ending(nullptr);
    utilities::EarlyEnd::TakeSignals();
    Trace trace;
    trace.Write() << "whole";
    trace.Begin() << "unfinished";
    kill(getpid(), SIGTERM);
    for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
  };
  EXPECT_EXIT(run(), ::testing::KilledBySignal(SIGTERM), "^whole\nunfinished\n$");
}

// 5 (c - 3)^2 + 1, with a warning from the model run of the second evaluation; every evaluation runs the model, as
// for a model whose runs a report reads.
class WarningCallBack : public CallBack {
 public:
  bool EachRunIsRead() const override { return true; }
  adouble operator()(const std::vector<adouble>& candidates) override {
    if (++calls_ == 2) LOG_WARNING() << "from the second model run";
    return 5.0 * (candidates[0] - 3.0) * (candidates[0] - 3.0) + 1.0;
  }

 private:
  int calls_ = 0;
};

// A warning logged while a line of the trace is being built (by whatever works out one of its values) holds the
// report lock already: it writes out the whole lines before it instead of waiting for the lock, which would never
// come free, and the line goes on after it.
TEST_F(TraceTest, AWarningLoggedWhileALineIsBuiltWaitsForNothingAndComesAfterTheWholeLines) {
  CapturedStandardOutput output;
  {
    Trace trace;
    trace.Write() << "whole";
    Trace::Line line = trace.Write();
    line << "being ";
    LOG_WARNING() << "raised in the line";
    line << "built";
  }
  const std::string text = output.text();
  EXPECT_EQ(0u, text.find("whole\n[WARNING]\nSource: ")) << text;
  EXPECT_NE(std::string::npos, text.find("\nWarning: raised in the line\nbeing built\n")) << text;
}

// Standard output and standard error shown together, as on a terminal, keep the order of their lines: a warning
// from a model run stands whole before the line that the trace finishes after the run, and the search's own message
// on standard error between the trace lines around it.
TEST_F(TraceTest, AWarningOfAModelRunAndTheSearchsMessagesKeepTheirPlaceInTheTrace) {
  std::ostringstream both;
  std::streambuf* output = std::cout.rdbuf(both.rdbuf());
  std::streambuf* errors = std::cerr.rdbuf(both.rdbuf());
  WarningCallBack callback;
  Engine engine;
  engine.optimise(callback, {1.0}, {0.0}, {10.0}, 1000, 3, 1e-10, nullptr, true);
  std::cout.rdbuf(output);
  std::cerr.rdbuf(errors);
  const std::string text = both.str();

  const std::size_t first_run = text.find("Running Model: Start --> End\n");
  const std::size_t warning = text.find("[WARNING]\n");
  ASSERT_NE(std::string::npos, warning) << text;
  EXPECT_LT(first_run, warning) << text;
  EXPECT_EQ(0u, text.compare(text.rfind('\n', warning - 2) + 1, 11, "candidates ")) << text;
  EXPECT_EQ(warning, text.find("[WARNING]\nSource: ", warning)) << text;
  EXPECT_NE(std::string::npos, text.find("Warning: from the second model run\nRunning Model: Start --> End\n", warning))
      << text;

  const std::size_t message = text.find("FMM: Too many function evaluations (3)\n");
  ASSERT_NE(std::string::npos, message) << text;
  const std::size_t line_before = text.rfind('\n', message - 2) + 1;
  EXPECT_EQ(0u, text.compare(line_before, 8, "before: ")) << text;
  EXPECT_EQ(0u, text.compare(text.find('\n', message) + 1, 7, "after: ")) << text;
}

}  // namespace
}  // namespace adolc
}  // namespace minimisers
}  // namespace korvel
