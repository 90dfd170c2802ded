// How korvel records and uses the tapes of its model, on the bundled example and on three models of growing size
// (bench/models):
// - a tape + gradient inside a search, on the model thread, against the same tapes in a tight loop on the main
//   thread, with the page faults of each: the memory of one tape must serve the next;
// - per evaluation, a value + gradient from the kept tape against a new tape + gradient (what every function value
//   cost before), and the chain's value from its tape against an untaped run of the model (what every proposal cost
//   before); the example's chain in proposals per second; whole fits with the kept tape against a tape per
//   evaluation;
// - the Hessian of a converged search's check as a multiple of one tape + gradient, by the vector drivers on the kept
//   tape against the scalar driver on a tape with the Taylor buffer of before, which its sweeps outgrow on the larger
//   models and write to a file (now kept in memory);
// - a fit of the 44-estimate model with its check against a hand-written model of the same objective fitted by the
//   same engine, taping every evaluation as a hand-written fit would.
// The "before" figures come from the same binary: a search whose every function value records a tape (as when a
// report reads every run of the model), an untaped run, the scalar Hessian driver. Each block runs on the processor
// that is fastest when it starts (see FastestProcessor).
#include "TapeBenchmark.h"

#include <adolc/drivers/drivers.h>
#include <adolc/taping.h>
#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AnnualStockModel.h"
#include "Estimates/Estimate.h"
#include "Estimates/Manager.h"
#include "HandWritten.h"
#include "MCMC/ChainObjective.h"
#include "MCMC/MCMC.h"
#include "Measure.h"
#include "OperationsByBlock.h"
#include "Minimisers/Children/ADOLC/Callback.h"
#include "Minimisers/Children/ADOLC/Engine.h"
#include "Minimisers/Children/ADOLC/KeptTape.h"
#include "Minimisers/Manager.h"
#include "Minimisers/Minimiser.h"
#include "Model/Model.h"
#include "ObjectiveFunction/ObjectiveFunction.h"
#include "Reports/Manager.h"
#include "Utilities/LibraryFiles.h"

namespace korvel {
namespace bench {
namespace {

using minimisers::adolc::CallBack;
using minimisers::adolc::KeptTape;

// An objective of the candidate values, korvel's or the hand-written model's.
using Objective = std::function<adouble(const std::vector<adouble>&)>;

struct ScaleModel {
  const char* name;
  std::string path;
};

const ScaleModel kExample = {"example", KORVEL_EXAMPLE_CONFIG};
const ScaleModel kModel44 = {"20 ages x 40 years x 1", KORVEL_BENCH_MODELS "/ages_20_years_40_categories_1.txt"};
const ScaleModel kModel104 = {"50 ages x 100 years x 2", KORVEL_BENCH_MODELS "/ages_50_years_100_categories_2.txt"};
const ScaleModel kModel204 = {"100 ages x 200 years x 4", KORVEL_BENCH_MODELS "/ages_100_years_200_categories_4.txt"};
const ScaleModel kModels[] = {kExample, kModel44, kModel104, kModel204};

// The minimiser block's defaults, which every model here keeps.
constexpr int kMaxIterations = 1000;
constexpr int kMaxEvaluations = 4000;
constexpr double kTolerance = 0.02;

// ---------------------------------------------------------------------------------------------------------------
// korvel's objective

// Where a search of the loaded model starts, and its bounds, from the enabled estimates.
struct SearchStart {
  std::vector<double> values;
  std::vector<double> lower;
  std::vector<double> upper;
};
SearchStart EnabledEstimates() {
  SearchStart start;
  for (const auto& estimate : estimates::Manager::Instance().GetEnabled()) {
    start.values.push_back(estimate->GetValue().value());
    start.lower.push_back(estimate->lower_bound().value());
    start.upper.push_back(estimate->upper_bound().value());
  }
  return start;
}

// What a kept tape of an objective records: the point as the independents, the objective there as the dependent.
KeptTape::Recorder ObjectiveRecorder(const Objective& objective, std::vector<adouble>& independents) {
  return [objective, &independents](const std::vector<double>& point, std::vector<double>& values) {
    for (std::size_t i = 0; i < point.size(); ++i) independents[i] <<= point[i];
    adouble score = objective(independents);
    score >>= values[0];
  };
}

// korvel loaded from a file, built by one basic run, and its objective ready to be recorded at the start values,
// with the model runs of a search.
class KorvelObjective {
 public:
  explicit KorvelObjective(const std::string& path) {
    LoadKorvel(path);
    StartKorvel(RunMode::kEstimation);
    // Takes the enabled estimates, which the model's build makes.
    callback_ = std::make_unique<CallBack>();
    start_ = EnabledEstimates();
    independents_.resize(start_.values.size());
  }
  adouble operator()(const std::vector<adouble>& candidates) { return (*callback_)(candidates); }
  // What a kept tape of the objective records.
  KeptTape::Recorder Recorder() {
    return ObjectiveRecorder([this](const std::vector<adouble>& x) { return (*this)(x); }, independents_);
  }
  const SearchStart& start() const { return start_; }
  int n() const { return static_cast<int>(start_.values.size()); }

 private:
  std::unique_ptr<CallBack> callback_;
  SearchStart start_;
  std::vector<adouble> independents_;
};

// The objective of a search, korvel's unless another is given, noting each run that records a tape and the
// search's final run (the first outside a tape), with the time and the calling thread's page faults at the second
// recording and at the final run. With record_always every function value records a tape, as when something reads
// every run of the model.
class CountingCallBack : public CallBack {
 public:
  explicit CountingCallBack(bool record_always, Objective objective = nullptr)
      : record_always_(record_always), objective_(std::move(objective)) {}

  adouble operator()(const std::vector<adouble>& candidates) override {
    if (isTaping()) {
      if (++recordings_ == 2) Mark(second_recording_, second_recording_faults_);
    } else if (!ended_) {
      ended_ = true;
      Mark(final_run_, final_run_faults_);
    }
    return objective_ ? objective_(candidates) : CallBack::operator()(candidates);
  }
  bool EachRunIsRead() const override { return record_always_ || CallBack::EachRunIsRead(); }

  int recordings() const { return recordings_; }
  // From the second recording to the final run: the recordings after the first and all that the search did
  // between them.
  double SecondsAfterFirstRecording() const {
    return std::chrono::duration<double>(final_run_ - second_recording_).count();
  }
  double PageFaultsAfterFirstRecording() const { return final_run_faults_ - second_recording_faults_; }

 private:
  static void Mark(Clock::time_point& time, double& faults) {
    faults = ThreadPageFaults();
    time = Clock::now();
  }
  const bool record_always_;
  Objective objective_;
  int recordings_ = 0;
  bool ended_ = false;
  Clock::time_point second_recording_;
  Clock::time_point final_run_;
  double second_recording_faults_ = 0.0;
  double final_run_faults_ = 0.0;
};

// A whole search through korvel's engine: seconds, recordings, function values, gradients, the ending (the
// engine's result code), the final objective, the page faults; then the seconds and the page faults from the second
// recording to the final run.
enum Fit {
  kFitSeconds,
  kRecordings,
  kFunctionValues,
  kGradients,
  kEnding,
  kFinalObjective,
  kFitFaults,
  kAfterFirst,
  kFaults,
  kFitFigures
};
std::vector<double> RunFit(CountingCallBack& callback, const SearchStart& start, int max_iterations) {
  auto active = [](const std::vector<double>& values) { return std::vector<adouble>(values.begin(), values.end()); };
  const std::vector<adouble> values = active(start.values);
  const std::vector<adouble> lower = active(start.lower);
  const std::vector<adouble> upper = active(start.upper);
  std::vector<std::vector<double>> hessian(values.size(), std::vector<double>(values.size(), 0.0));
  minimisers::adolc::Engine engine;
  const double faults = ThreadPageFaults();
  const Clock::time_point begin = Clock::now();
  const adouble result =
      engine.optimise(callback, values, lower, upper, max_iterations, kMaxEvaluations, kTolerance, &hessian, true);
  const double seconds = SecondsSince(begin);
  // Each gradient starts an iteration.
  return {seconds,
          static_cast<double>(callback.recordings()),
          static_cast<double>(engine.evaluations()),
          static_cast<double>(engine.iterations()),
          static_cast<double>(engine.result_code()),
          result.value(),
          ThreadPageFaults() - faults,
          callback.SecondsAfterFirstRecording(),
          callback.PageFaultsAfterFirstRecording()};
}

// korvel's fit of a model on a model thread, as a run of -e searches, after the model was loaded on the main thread;
// with fits above 1, the figures of each fit from the same start one after the other.
std::vector<double> KorvelFit(const std::string& path, bool record_always, int max_iterations,
                              const std::function<void()>& before_start = nullptr, int fits = 1) {
  LoadKorvel(path);
  std::vector<double> figures;
  OnModelThread([&] {
    if (before_start) before_start();
    StartKorvel(RunMode::kEstimation);
    const SearchStart start = EnabledEstimates();
    for (int fit = 0; fit < fits; ++fit) {
      CountingCallBack callback(record_always);
      const std::vector<double> fit_figures = RunFit(callback, start, max_iterations);
      figures.insert(figures.end(), fit_figures.begin(), fit_figures.end());
    }
  });
  return figures;
}

const char* Ending(double result_code) {
  if (result_code == 1.0) return "VUZ CONVERGENCE";
  if (result_code == 0.0) return "Max Evaluations";
  return "Convergence Unclear";
}

// ---------------------------------------------------------------------------------------------------------------
// A tape + gradient inside the search, on the 204-estimate model

// Enough for the searches' memory to settle from tape to tape, and few enough that the search is far from its end.
constexpr int kSearchIterations = 15;
constexpr int kLoopTapes = 16;

// The allocator's settings before the memory of one tape was kept for the next: the defaults but for a threshold
// for mapped blocks and for giving freed memory back to the system. Set after korvel's own, which the first tape
// buffer of the process sets.
void UseAllocatorSettingsOfBefore() {
  { minimisers::adolc::TapeBuffers sets_korvel_settings(3); }
  mallopt(M_MMAP_MAX, 65536);
  mallopt(M_TOP_PAD, 128 * 1024);
  mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
  mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
}

// Seconds and page faults per tape + gradient of a search that records every function value, from its second
// tape to its end; with the tapes and gradients that made them.
std::vector<double> TapesInSearch(const std::string& path, bool allocator_of_before) {
  const std::vector<double> fit =
      KorvelFit(path, true, kSearchIterations, allocator_of_before ? UseAllocatorSettingsOfBefore : nullptr);
  const double tapes = fit[kRecordings] - 1.0;
  return {fit[kAfterFirst] / tapes, fit[kFaults] / tapes, tapes, fit[kGradients] - 1.0};
}

// Seconds and page faults per tape + gradient of the same tapes recorded one after another on the main thread,
// after a first one.
std::vector<double> TapesInLoop(const std::string& path, bool allocator_of_before) {
  if (allocator_of_before) UseAllocatorSettingsOfBefore();
  KorvelObjective objective(path);
  const SearchStart& start = objective.start();
  KeptTape tape(0, objective.n(), 1, KeptTape::Derivatives::kGradientAndHessian, true, objective.Recorder());
  std::vector<double> values(1, 0.0);
  std::vector<double> gradient;
  tape.Evaluate(start.values, values);
  tape.Gradient(gradient);
  const double faults = ThreadPageFaults();
  const Clock::time_point begin = Clock::now();
  for (int i = 0; i < kLoopTapes; ++i) {
    tape.Evaluate(start.values, values);
    tape.Gradient(gradient);
  }
  return {SecondsSince(begin) / kLoopTapes, (ThreadPageFaults() - faults) / kLoopTapes};
}

// The lower of each figure over the children that measured it.
std::vector<double> Lowest(const std::vector<std::vector<double>>& runs) {
  std::vector<double> lowest;
  for (const std::vector<double>& run : runs) {
    if (run.empty()) return {};
    if (lowest.empty()) lowest = run;
    for (std::size_t i = 0; i < run.size(); ++i) lowest[i] = std::min(lowest[i], run[i]);
  }
  return lowest;
}

void PrintTapesInSearch() {
  const std::string& path = kModel204.path;
  std::printf("Item 2, memory from tape to tape: one tape + gradient of %s (204 estimates)\n", path.c_str());
  // In turn, so that the machine's other work meets both alike; the best of three of each.
  std::vector<std::vector<double>> search[2];
  std::vector<std::vector<double>> loop[2];
  for (int round = 0; round < 3; ++round) {
    for (int before = 0; before < 2; ++before) {
      search[before].push_back(InChild([&] { return TapesInSearch(path, before == 1); }));
      loop[before].push_back(InChild([&] { return TapesInLoop(path, before == 1); }));
    }
  }
  for (int before = 0; before < 2; ++before) {
    const std::vector<double> in_search = Lowest(search[before]);
    const std::vector<double> in_loop = Lowest(loop[before]);
    if (in_search.size() != 4 || in_loop.size() != 2) {
      std::printf("  a measurement failed\n");
      continue;
    }
    std::printf(before == 0 ? "  now:\n"
                            : "  with the allocator's settings of before (an ablation: today's tapes, the memory of "
                              "one tape not kept for the next):\n");
    std::printf(
        "    inside a search on the model thread (-e's search, every function value taped): %6.1f ms, %8.0f page "
        "faults per tape (%.0f tapes, %.0f gradients)\n",
        in_search[0] * 1e3, in_search[1], in_search[2], in_search[3]);
    std::printf(
        "    in a tight loop on the main thread:                                           %6.1f ms, %8.0f "
        "page faults per tape + gradient\n",
        in_loop[0] * 1e3, in_loop[1]);
    std::printf("    inside the search / tight loop: %.2f%s\n", in_search[0] / in_loop[0],
                before == 0 ? " (at most 1.3)" : "");
  }
  std::printf("  (the search's figure holds all it does between its tapes: gradients, steps, trace; best of three)\n");
}

// ---------------------------------------------------------------------------------------------------------------
// Per evaluation

enum Evaluation { kEstimates, kOperations, kNewTape, kKeptTape, kUntaped, kChainValue, kEvaluationFigures };

// Tags of tapes that korvel's own (0 for the search's, 1 for the chain's) may be measured beside.
constexpr short kRetapedTag = 2;
constexpr short kTagOfBefore = 3;

// In microseconds, at the start values: a new tape + gradient against a value + gradient from the kept tape, then an
// untaped run of the model with its objective against the chain's value from its tape; each pair in turn, the
// shortest of each.
std::vector<double> EvaluationFigures(const std::string& path) {
  KorvelObjective objective(path);
  const SearchStart& start = objective.start();
  const int n = objective.n();
  const KeptTape::Recorder record = objective.Recorder();
  std::vector<double> figures(kEvaluationFigures, 0.0);
  figures[kEstimates] = n;
  std::vector<double> values(1, 0.0);
  std::vector<double> gradient;
  {
    KeptTape retaped(kRetapedTag, n, 1, KeptTape::Derivatives::kGradientAndHessian, true, record);
    KeptTape kept(0, n, 1, KeptTape::Derivatives::kGradientAndHessian, false, record);
    const std::vector<double> times = ShortestMicrosecondsInTurn({[&] {
                                                                    retaped.Evaluate(start.values, values);
                                                                    retaped.Gradient(gradient);
                                                                  },
                                                                  [&] {
                                                                    kept.Evaluate(start.values, values);
                                                                    kept.Gradient(gradient);
                                                                  }});
    figures[kNewTape] = times[0];
    figures[kKeptTape] = times[1];
    figures[kOperations] = static_cast<double>(retaped.last_tape().operations);
  }
  RunModeAccess::Set(RunMode::kMCMC);
  const std::vector<std::shared_ptr<Estimate>> estimates = estimates::Manager::Instance().GetEnabled();
  mcmc::ChainObjective chain(estimates, std::vector<bool>(estimates.size(), true));
  const std::vector<double> times = ShortestMicrosecondsInTurn({[] {
                                                                  Model::Instance()->FullIteration();
                                                                  ObjectiveFunction::Instance()->CalculateScore();
                                                                },
                                                                [&] { chain.Evaluate(start.values); }});
  figures[kUntaped] = times[0];
  figures[kChainValue] = times[1];
  return figures;
}

// The chain's length set apart from its block.
class ChainLength : public MCMC {
 public:
  static void Set(unsigned length) { (*MCMC::Instance()).*(&ChainLength::length_) = length; }
};

constexpr unsigned kChainProposals = 5000;

// The example's chain after its fit, as -m runs it but without its reports: seconds, proposals, accepted.
std::vector<double> ChainFigures() {
  LoadKorvel(kExample.path);
  std::vector<double> figures;
  OnModelThread([&] {
    reports::Manager& reports = reports::Manager::Instance();
    reports.StopFlushing();
    Model::Instance()->Start(RunMode::kEstimation);
    RunModeAccess::Set(RunMode::kMCMC);
    reports.RemoveAllObjects();
    MCMC& mcmc = *MCMC::Instance();
    mcmc.Validate();
    ChainLength::Set(kChainProposals);
    mcmc.Build();
    minimisers::Manager::Instance().active_minimiser()->BuildCovarianceMatrix();
    const Clock::time_point begin = Clock::now();
    mcmc.Execute();
    figures = {SecondsSince(begin), static_cast<double>(mcmc.jumps()), static_cast<double>(mcmc.successful_jumps())};
  });
  return figures;
}

void PrintEvaluations(const std::vector<std::vector<double>>& evaluations) {
  std::printf("Item 3, one tape kept: per evaluation at the start values, in microseconds (shortest, in turn)\n");
  std::printf("  %-25s %9s %10s | %12s %12s %6s | %11s %11s %6s\n", "model", "estimates", "operations", "new tape+grad",
              "kept val+grad", "ratio", "untaped run", "chain value", "ratio");
  for (std::size_t m = 0; m < evaluations.size(); ++m) {
    const std::vector<double>& e = evaluations[m];
    if (e.size() != kEvaluationFigures) {
      std::printf("  %-25s a measurement failed\n", kModels[m].name);
      continue;
    }
    std::printf("  %-25s %9.0f %10.0f | %12.0f %12.0f %5.1fx | %11.0f %11.0f %5.1fx\n", kModels[m].name, e[kEstimates],
                e[kOperations], e[kNewTape], e[kKeptTape], e[kNewTape] / e[kKeptTape], e[kUntaped], e[kChainValue],
                e[kUntaped] / e[kChainValue]);
  }
  std::printf(
      "  before: a new tape + gradient for every function value of a search, an untaped run for every proposal of a "
      "chain;\n  now: a sweep of the kept tape (with Taylors for the gradient; without for the chain, 5 values)\n");
}

void PrintChain(const std::vector<double>& example) {
  const std::vector<double> chain = InChild(ChainFigures);
  if (chain.size() != 3 || example.size() != kEvaluationFigures) {
    std::printf("  the example's chain failed\n");
    return;
  }
  const double now = chain[1] / chain[0];
  // Each proposal inside the bounds was one untaped run of the model at least; the chain's own work is left out.
  const double before = 1e6 / example[kUntaped];
  std::printf(
      "  the example's chain (-m, %.0f proposals, %.0f accepted, from its fit, links not written): %.0f proposals "
      "per second now; before at most %.0f (one untaped run each): %.1fx\n",
      chain[1], chain[2], now, before, now / before);
  std::printf("    a chain of 20,000 proposals: %.2f s now, at least %.2f s before\n", 20000.0 / now, 20000.0 / before);
}

void PrintFits() {
  std::printf(
      "Item 3, whole fits through korvel's engine (-e's search and its check, the model already built; best of three, "
      "on the largest two):\n  now with the kept tape, before with a new tape at every function value (as when a "
      "report reads every model run), the check taken alike in both\n");
  for (const ScaleModel& model : kModels) {
    // In turn, the best of three of each, of two on the largest model, where one of each takes seconds.
    const int rounds = &model == &kModels[3] ? 2 : 3;
    std::vector<std::vector<double>> runs[2];
    for (int round = 0; round < rounds; ++round) {
      for (int always = 0; always < 2; ++always)
        runs[always].push_back(InChild([&] { return KorvelFit(model.path, always == 1, kMaxIterations); }));
    }
    const std::vector<double> fits[2] = {Lowest(runs[0]), Lowest(runs[1])};
    if (fits[0].size() != kFitFigures || fits[1].size() != kFitFigures) {
      std::printf("    %-25s a fit failed\n", model.name);
      continue;
    }
    for (int always = 0; always < 2; ++always) {
      const std::vector<double>& fit = fits[always];
      std::printf(
          "    %-25s %-6s %7.3f s  %4.0f recordings for %4.0f function values, %4.0f gradients, %s, objective "
          "%.10g\n",
          always == 0 ? model.name : "", always == 0 ? "now" : "before", fit[kFitSeconds], fit[kRecordings],
          fit[kFunctionValues], fit[kGradients], Ending(fit[kEnding]), fit[kFinalObjective]);
    }
    std::printf("    %-25s before / now: %.2fx\n", "", fits[1][kFitSeconds] / fits[0][kFitSeconds]);
  }
}

// ---------------------------------------------------------------------------------------------------------------
// The check's Hessian

// The check's Hessian at the start values, in microseconds: now from the search's kept tape, by the vector drivers;
// before by the scalar driver, on a tape whose buffers are half again as large as it needs (learned from a first
// tape), so that its second-order sweeps write to a file, which the program keeps in memory, where they outgrow that.
// Then one new tape + gradient, the unit of both, and whether the sweeps of before wrote to a file. In turn, rounds
// times (at least, and for a second with more than two), the shortest of each.
std::vector<double> HessianFigures(const std::string& path, int rounds) {
  KorvelObjective objective(path);
  const SearchStart& start = objective.start();
  const int n = objective.n();
  std::vector<double> values(1, 0.0);
  std::vector<double> gradient;
  const KeptTape::Recorder record = objective.Recorder();

  KeptTape kept(0, n, 1, KeptTape::Derivatives::kGradientAndHessian, false, record);
  kept.Evaluate(start.values, values);
  std::vector<std::vector<double>> hessian;
  // The check's first Hessian records the tape again where a new tape would sweep more directions at once.
  kept.Hessian(start.values, hessian);

  trace_on(kTagOfBefore, 1);
  record(start.values, values);
  trace_off(0);
  std::size_t stats[STAT_SIZE] = {};
  tapestats(kTagOfBefore, stats);
  auto with_room = [](std::size_t needed) { return static_cast<uint>(needed + needed / 2 + 65536); };
  trace_on(kTagOfBefore, 1, with_room(stats[NUM_OPERATIONS]), with_room(stats[NUM_LOCATIONS]),
           with_room(stats[NUM_VALUES]), with_room(stats[TAY_STACK_SIZE]));
  record(start.values, values);
  trace_off(0);
  const int files_before = utilities::LibraryFiles::created();
  std::vector<double> point = start.values;
  std::vector<std::vector<double>> lower_triangle(n, std::vector<double>(n, 0.0));
  std::vector<double*> rows(n);
  for (int i = 0; i < n; ++i) rows[i] = lower_triangle[i].data();

  KeptTape retaped(kRetapedTag, n, 1, KeptTape::Derivatives::kGradientAndHessian, true, record);
  const std::function<void()> tape_and_gradient = [&] {
    retaped.Evaluate(start.values, values);
    retaped.Gradient(gradient);
  };
  // The first tape of a buffer is recorded with a guess of its sizes.
  tape_and_gradient();
  // Three of the unit each round, so that even one round gives the shortest of three.
  const std::vector<double> times = ShortestMicrosecondsInTurn(
      {[&] { kept.Hessian(start.values, hessian); }, [&] { ::hessian(kTagOfBefore, n, point.data(), rows.data()); },
       tape_and_gradient, tape_and_gradient, tape_and_gradient},
      rounds, rounds > 2 ? 1.0 : 0.0, 0);
  // The library's files are kept in memory, where the program counts them.
  const bool spilled = utilities::LibraryFiles::created() > files_before;
  removeTape(kTagOfBefore, ADOLC_REMOVE_COMPLETELY);
  utilities::LibraryFiles::Release(kTagOfBefore);
  return {static_cast<double>(n), times[0], times[1], *std::min_element(times.begin() + 2, times.end()),
          spilled ? 1.0 : 0.0};
}

void PrintHessians() {
  std::printf(
      "Item 4, the final check's Hessian, in tapes + gradients of its model (a new tape + gradient each, "
      "measured beside it)\n");
  std::printf("  %-25s %9s %14s | %14s %9s | %15s %9s %-7s | %6s\n", "model", "estimates", "tape+gradient",
              "now (vector)", "multiple", "before (scalar)", "multiple", "", "ratio");
  for (const ScaleModel& model : kModels) {
    // One sweep of the scalar driver on the largest model takes seconds: each is timed twice there.
    const int rounds = &model == &kModels[3] ? 2 : 3;
    const std::vector<double> h = InChild([&] { return HessianFigures(model.path, rounds); });
    if (h.size() != 5) {
      std::printf("  %-25s a measurement failed\n", model.name);
      continue;
    }
    std::printf("  %-25s %9.0f %11.2f ms | %11.1f ms %8.1fx | %12.1f ms %8.1fx %-7s | %5.2fx\n", model.name, h[0],
                h[3] * 1e-3, h[1] * 1e-3, h[1] / h[3], h[2] * 1e-3, h[2] / h[3], h[4] != 0.0 ? "spilled" : "",
                h[2] / h[1]);
  }
  std::printf(
      "  now: the search's kept tape in memory, second-order vector sweeps (hess_mat) of 4 directions at once (5 on\n"
      "  the largest model, more only where 4 would take more than 48 sweeps; fewer where that takes at most one\n"
      "  sweep more, as 3 on the example); before: hessian(), one direction a sweep, on a tape with the Taylor\n"
      "  buffer of before, which its sweeps outgrow on the larger models and write to a file (kept in memory;\n"
      "  shortest of each, in turn)\n");
}

// ---------------------------------------------------------------------------------------------------------------
// The goal: the 44-estimate model against a hand-written fit of it

// What one evaluation of an objective costs as its fit takes it, at the start values: the objective there and the
// operations of its tape; in microseconds, a new tape + gradient, a value + gradient from a kept tape, and the
// Hessian of the check, from the kept tape when kept is set and else from the last new tape; then the gradient.
enum Goal { kObjective, kGoalOperations, kGoalNewTape, kGoalKeptTape, kGoalHessian, kGradient };
std::vector<double> GoalEvaluation(const Objective& objective, const std::vector<double>& start, bool kept) {
  const int n = static_cast<int>(start.size());
  std::vector<adouble> independents(n);
  const KeptTape::Recorder record = ObjectiveRecorder(objective, independents);
  KeptTape retaped(kRetapedTag, n, 1, KeptTape::Derivatives::kGradientAndHessian, true, record);
  KeptTape kept_tape(0, n, 1, KeptTape::Derivatives::kGradientAndHessian, false, record);
  KeptTape& checked = kept ? kept_tape : retaped;
  std::vector<double> figures(kGradient, 0.0);
  std::vector<double> values(1, 0.0);
  std::vector<double> gradient;
  std::vector<std::vector<double>> hessian;
  retaped.Evaluate(start, values);
  retaped.Gradient(gradient);
  figures[kObjective] = values[0];
  figures[kGoalOperations] = static_cast<double>(retaped.last_tape().operations);
  figures.insert(figures.end(), gradient.begin(), gradient.end());
  kept_tape.Evaluate(start, values);
  checked.Hessian(start, hessian);
  const std::vector<double> times = ShortestMicrosecondsInTurn({[&] {
                                                                  retaped.Evaluate(start, values);
                                                                  retaped.Gradient(gradient);
                                                                },
                                                                [&] {
                                                                  kept_tape.Evaluate(start, values);
                                                                  kept_tape.Gradient(gradient);
                                                                },
                                                                [&] { checked.Hessian(start, hessian); }},
                                                               3, 1.0, 0);
  figures[kGoalNewTape] = times[0];
  figures[kGoalKeptTape] = times[1];
  figures[kGoalHessian] = times[2];
  return figures;
}

std::vector<double> KorvelEvaluation(const std::string& path) {
  KorvelObjective objective(path);
  return GoalEvaluation([&](const std::vector<adouble>& x) { return objective(x); }, objective.start().values, true);
}

std::vector<double> HandWrittenEvaluation(const std::string& path) {
  AnnualStockModel model{Blocks(path)};
  return GoalEvaluation([&](const std::vector<adouble>& x) { return model.Objective(x); }, model.start(), false);
}

// The hand-written model fitted by korvel's engine on a model thread, a tape recorded at every function value.
std::vector<double> HandWrittenFit(const std::string& path, int fits) {
  std::vector<double> figures;
  OnModelThread([&] {
    AnnualStockModel model{Blocks(path)};
    for (int fit = 0; fit < fits; ++fit) {
      CountingCallBack callback(true, [&](const std::vector<adouble>& x) { return model.Objective(x); });
      const std::vector<double> fit_figures =
          RunFit(callback, {model.start(), model.lower(), model.upper()}, kMaxIterations);
      figures.insert(figures.end(), fit_figures.begin(), fit_figures.end());
    }
  });
  return figures;
}

void PrintGoal() {
  const std::string& path = kModel44.path;
  std::printf(
      "Goal, the 44-estimate model's fit with its check against a hand-written ADOL-C fit of the same "
      "objective (%s)\n",
      path.c_str());
  const std::string uncovered = AnnualStockModel::Uncovered(Blocks(path));
  if (!uncovered.empty()) {
    std::printf("  the hand-written model does not cover this configuration: %s\n", uncovered.c_str());
    return;
  }
  const std::vector<double> korvel = InChild([&] { return KorvelEvaluation(path); });
  const std::vector<double> hand_written = InChild([&] { return HandWrittenEvaluation(path); });
  if (korvel.size() <= kGradient || korvel.size() != hand_written.size()) {
    std::printf("  the objectives could not be compared (%zu and %zu values)\n", korvel.size(), hand_written.size());
    return;
  }
  double gradient_difference = 0.0;
  for (std::size_t i = kGradient; i < korvel.size(); ++i) {
    const double scale = std::max(std::fabs(hand_written[i]), 1e-300);
    gradient_difference = std::max(gradient_difference, std::fabs(korvel[i] - hand_written[i]) / scale);
  }
  std::printf(
      "  at the start values: objective %.15g (korvel), %.15g (hand-written), %.2g relative; gradients "
      "within %.2g relative\n",
      korvel[kObjective], hand_written[kObjective],
      std::fabs(korvel[kObjective] - hand_written[kObjective]) / std::fabs(hand_written[kObjective]),
      gradient_difference);
  std::printf(
      "  per evaluation: korvel's tape %.0f operations, a new tape + gradient %.0f us, a value + gradient from its "
      "kept tape %.0f us,\n                  the check's Hessian %.1f ms;\n",
      korvel[kGoalOperations], korvel[kGoalNewTape], korvel[kGoalKeptTape], korvel[kGoalHessian] * 1e-3);
  std::printf(
      "                  the hand-written tape %.0f operations, a new tape + gradient %.0f us, the check's "
      "Hessian %.1f ms\n",
      hand_written[kGoalOperations], hand_written[kGoalNewTape], hand_written[kGoalHessian] * 1e-3);
  // In turn, so that the machine's other work meets both alike; the best of seven of each. Each child fits twice:
  // the first fit of a process, as -e makes it, takes the memory of its tapes and sweeps from the system, and the
  // second finds it there.
  std::vector<std::vector<double>> fits[2];
  for (int round = 0; round < 7; ++round) {
    fits[0].push_back(InChild([&] { return KorvelFit(path, false, kMaxIterations, nullptr, 2); }));
    fits[1].push_back(InChild([&] { return HandWrittenFit(path, 2); }));
  }
  const std::vector<double> fit_korvel = Lowest(fits[0]);
  const std::vector<double> fit_hand = Lowest(fits[1]);
  if (fit_korvel.size() != 2 * kFitFigures || fit_hand.size() != 2 * kFitFigures) {
    std::printf("  a fit failed\n");
    return;
  }
  const char* const names[2] = {"korvel (kept tape)", "hand-written (a tape each)"};
  for (int i = 0; i < 2; ++i) {
    const double* cold = (i == 0 ? fit_korvel : fit_hand).data();
    const double* warm = cold + kFitFigures;
    std::printf(
        "  %-27s %6.1f ms, %5.0f page faults as the first fit of a process, %5.1f ms, %4.0f page faults as the "
        "second;\n  %-27s %2.0f recordings for %2.0f function values, %2.0f gradients, %s, objective %.10g\n",
        names[i], cold[kFitSeconds] * 1e3, cold[kFitFaults], warm[kFitSeconds] * 1e3, warm[kFitFaults], "",
        cold[kRecordings], cold[kFunctionValues], cold[kGradients], Ending(cold[kEnding]), cold[kFinalObjective]);
  }
  std::printf("  korvel / hand-written: %.2f for the first fit (at most 1), %.2f for the second (best of seven each)\n",
              fit_korvel[kFitSeconds] / fit_hand[kFitSeconds],
              fit_korvel[kFitFigures + kFitSeconds] / fit_hand[kFitFigures + kFitSeconds]);
  std::printf(
      "  of which, about, from the figures per evaluation: korvel %.1f ms of sweeps of its kept tape and %.1f ms of "
      "its check,\n  the hand-written fit %.1f ms of new tapes and %.1f ms of its check\n",
      fit_korvel[kFunctionValues] * korvel[kGoalKeptTape] * 1e-3, korvel[kGoalHessian] * 1e-3,
      fit_hand[kRecordings] * hand_written[kGoalNewTape] * 1e-3, hand_written[kGoalHessian] * 1e-3);
}

// The calibration of the processors: the shortest of 20 tapes + gradients of the hand-written 44-estimate model, in
// microseconds: tapes and their sweeps, as the figures time, with nothing of korvel loaded.
double Calibration() {
  AnnualStockModel model{Blocks(kModel44.path)};
  const int n = static_cast<int>(model.start().size());
  std::vector<adouble> independents(n);
  KeptTape tape(0, n, 1, KeptTape::Derivatives::kGradient, true,
                ObjectiveRecorder([&](const std::vector<adouble>& x) { return model.Objective(x); }, independents));
  std::vector<double> values(1, 0.0);
  std::vector<double> gradient;
  return ShortestMicrosecondsInTurn({[&] {
                                      tape.Evaluate(model.start(), values);
                                      tape.Gradient(gradient);
                                    }},
                                    20, 0.0, 2)[0];
}

}  // namespace

void RunTapeBenchmarks() {
  // Each block's figures compare across children, so each runs on the processor that is fastest when it starts.
  const std::function<void()> blocks[] = {
      PrintTapesInSearch,
      [] {
        std::vector<std::vector<double>> evaluations;
        for (const ScaleModel& model : kModels)
          evaluations.push_back(InChild([&] { return EvaluationFigures(model.path); }));
        PrintEvaluations(evaluations);
        PrintChain(evaluations[0]);
      },
      PrintFits, PrintHessians, PrintGoal, PrintOperationsByBlock};
  for (const std::function<void()>& block : blocks) {
    {
      const FastestProcessor processor(Calibration);
      if (processor.processor() >= 0) {
        std::printf(
            "[on processor %d, the fastest of %d at a tape + gradient of the hand-written 44-estimate model: "
            "%.0f us, the slowest %.0f us]\n",
            processor.processor(), processor.processors(), processor.fastest_microseconds(),
            processor.slowest_microseconds());
      }
      block();
    }
    std::printf("\n");
    std::fflush(stdout);
  }
}

}  // namespace bench
}  // namespace korvel
