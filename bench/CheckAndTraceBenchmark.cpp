// What the bundled example pays beside its model runs: the finite-values check that a reported run makes after every
// process and executor, measured as -s 1000 runs it, and the estimation's trace on standard output. Each measurement
// runs in a child process of its own, for the reasons EstimationBenchmark.cpp gives.
#include "CheckAndTraceBenchmark.h"
#include "Measure.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <iostream>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "GlobalConfiguration/GlobalConfiguration.h"
#include "Minimisers/Children/ADOLC/Trace.h"
#include "Model/Model.h"
#include "Reports/Manager.h"
#include "Reports/Report.h"

namespace korvel {
namespace bench {
namespace {

void LoadExample() { LoadKorvel(KORVEL_EXAMPLE_CONFIG); }

// ---------------------------------------------------------------------------------------------------------------
// The finite-values check

constexpr int kCandidates = 1000;

// The whole of -s 1000 in seconds; then one model run as each candidate runs it, without the reports, checked as in
// a reported run and unchecked as in a search, in microseconds.
std::vector<double> CheckFigures() {
  LoadExample();
  GlobalConfiguration::Instance()->set_simulation_candidates(kCandidates);
  Model& model = *Model::Instance();
  const Clock::time_point start = Clock::now();
  model.Start(RunMode::kSimulation);
  const double simulation = SecondsSince(start);

  reports::Manager::Instance().RemoveAllObjects();
  auto run_as = [&model](RunMode::Type run_mode) {
    RunModeAccess::Set(run_mode);
    model.FullIteration();
  };
  const std::vector<double> runs =
      ShortestMicrosecondsInTurn({[&] { run_as(RunMode::kBasic); }, [&] { run_as(RunMode::kEstimation); }});
  return {simulation, runs[0], runs[1]};
}

void PrintCheck() {
  // The best of three children, for the whole run as for one model run.
  std::vector<double> best;
  for (int child = 0; child < 3; ++child) {
    const std::vector<double> figures = InChild(CheckFigures);
    if (figures.size() != 3) {
      std::printf("-s %d of %s failed\n", kCandidates, KORVEL_EXAMPLE_CONFIG);
      return;
    }
    if (best.empty()) best = figures;
    for (std::size_t i = 0; i < best.size(); ++i) best[i] = std::min(best[i], figures[i]);
  }
  const double simulation = best[0];
  const double checked = best[1];
  const double unchecked = best[2];
  // Each candidate is one model run, checked.
  const double without_check = simulation - kCandidates * (checked - unchecked) * 1e-6;
  std::printf("-s %d of %s: %.3f s with the finite-values check, %.3f s without it: %+.1f%% (at most +10%%)\n",
              kCandidates, KORVEL_EXAMPLE_CONFIG, simulation, without_check,
              100.0 * (simulation / without_check - 1.0));
  std::printf("  one model run of a candidate: %.0f us checked, %.0f us unchecked as in a search (the shortest)\n",
              checked, unchecked);
}

// ---------------------------------------------------------------------------------------------------------------
// The trace

// Standard output into a pipe that a thread of this process empties, as a terminal or a pager would, keeping what it
// reads when asked to.
class PipedStandardOutput {
 public:
  explicit PipedStandardOutput(bool keep) : keep_(keep) {
    std::cout.flush();
    std::fflush(stdout);
    int ends[2];
    if (pipe(ends) != 0) _exit(1);
    read_end_ = ends[0];
    saved_ = dup(1);
    dup2(ends[1], 1);
    close(ends[1]);
    reader_ = std::thread([this] {
      char buffer[65536];
      for (ssize_t read_bytes; (read_bytes = read(read_end_, buffer, sizeof(buffer))) > 0;)
        if (keep_) text_.append(buffer, static_cast<std::size_t>(read_bytes));
    });
  }
  // Standard output as it was before; returns what was kept.
  std::string Close() {
    std::cout.flush();
    std::fflush(stdout);
    dup2(saved_, 1);
    close(saved_);
    reader_.join();
    close(read_end_);
    return text_;
  }

 private:
  const bool keep_;
  int read_end_ = -1;
  int saved_ = -1;
  std::thread reader_;
  std::string text_;
};

// One line of the trace in the pieces the engine writes it in: the text before the first value, then each value
// and the separator after it.
std::vector<std::string> Pieces(const std::string& line) {
  std::vector<std::string> pieces;
  std::size_t begin = 0;
  for (std::size_t separator; (separator = line.find(", ", begin)) != std::string::npos; begin = separator + 2) {
    pieces.push_back(line.substr(begin, separator - begin));
    pieces.push_back(", ");
  }
  if (begin < line.size()) pieces.push_back(line.substr(begin));
  return pieces;
}

// The fit in seconds, its lines of trace and its iterations; then the time in microseconds to write those lines
// out again in their pieces as the trace wrote them before, each piece straight to standard output and the stream
// flushed at each line's end under the report lock, and as the trace writes them now.
std::vector<double> TraceFigures() {
  LoadExample();
  PipedStandardOutput fit_output(true);
  const Clock::time_point start = Clock::now();
  Model::Instance()->Start(RunMode::kEstimation);
  const double fit = SecondsSince(start);
  const std::string text = fit_output.Close();

  std::vector<std::vector<std::string>> lines;
  std::vector<bool> ends_iteration;
  for (std::size_t begin = 0, end; (end = text.find('\n', begin)) != std::string::npos; begin = end + 1) {
    const std::string line = text.substr(begin, end - begin);
    lines.push_back(Pieces(line));
    ends_iteration.push_back(line.rfind("FMM Result: ", 0) == 0);
  }
  auto line_by_line = [&lines] {
    std::ostream out(std::cout.rdbuf());
    for (const std::vector<std::string>& pieces : lines) {
      std::lock_guard<std::mutex> lock(Report::report_mutex);
      for (const std::string& piece : pieces) out << piece;
      out << '\n';
      out.flush();
    }
  };
  auto buffered = [&lines, &ends_iteration] {
    minimisers::adolc::Trace trace;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      {
        minimisers::adolc::Trace::Line line = trace.Write();
        for (const std::string& piece : lines[i]) line << piece;
      }
      if (ends_iteration[i]) trace.Flush();
    }
  };
  PipedStandardOutput discarded(false);
  const std::vector<double> times = ShortestMicrosecondsInTurn({line_by_line, buffered});
  discarded.Close();
  const double iterations = static_cast<double>(std::count(ends_iteration.begin(), ends_iteration.end(), true));
  return {fit, static_cast<double>(lines.size()), iterations, times[0], times[1]};
}

void PrintTrace() {
  const std::vector<double> figures = InChild(TraceFigures);
  if (figures.size() != 5) {
    std::printf("The fit of %s failed\n", KORVEL_EXAMPLE_CONFIG);
    return;
  }
  const double fit = figures[0];
  const double line_by_line = figures[3] * 1e-6;
  const double buffered = figures[4] * 1e-6;
  const double fit_line_by_line = fit - buffered + line_by_line;
  std::printf("Fit of %s, its standard output read from a pipe: %.3f s, with %.0f lines of trace in %.0f iterations\n",
              KORVEL_EXAMPLE_CONFIG, fit, figures[1], figures[2]);
  std::printf(
      "  its trace written piece by piece, flushed at each line's end: %.2f ms; buffered to the end of each "
      "iteration: %.2f ms\n",
      line_by_line * 1e3, buffered * 1e3);
  std::printf("  the fit with its trace line by line (before): %.3f s; buffered (now): %.3f s, %.1f%% less\n",
              fit_line_by_line, fit, 100.0 * (1.0 - fit / fit_line_by_line));
}

}  // namespace

void RunCheckAndTraceBenchmarks() {
  PrintCheck();
  PrintTrace();
  std::printf("\n");
  std::fflush(stdout);
}

}  // namespace bench
}  // namespace korvel
