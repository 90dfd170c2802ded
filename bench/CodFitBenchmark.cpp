// The North Sea cod fit with the assessment's own limits, in a process of its own: its searches, the checks at their
// ends, its ending and objective, and its processor time, which the fit's rules around the quasi-Newton search
// decide.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Measure.h"
#include "Minimisers/Manager.h"
#include "Minimisers/Minimiser.h"
#include "Model/Model.h"
#include "ObjectiveFunction/ObjectiveFunction.h"

namespace korvel {
namespace bench {
namespace {

double ProcessorSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         1e-6 * static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

// The whole fit as korvel -e runs it, from loading, its trace sent nowhere.
std::vector<double> CodFit() {
  std::FILE* nowhere = std::fopen("/dev/null", "w");
  std::fflush(stdout);
  dup2(fileno(nowhere), 1);
  // The configuration's include is found from its own folder, as korvel run there finds it.
  if (chdir(KORVEL_BENCH_MODELS) != 0) return {};
  const double start = ProcessorSeconds();
  LoadKorvel("nscod_fit.txt");
  Model::Instance()->Start(RunMode::kEstimation);
  const double seconds = ProcessorSeconds() - start;
  const Minimiser::Ending& ending = minimisers::Manager::Instance().active_minimiser()->ending();
  return {seconds, static_cast<double>(ending.searches), static_cast<double>(ending.hessian_checks),
          ObjectiveFunction::Instance()->score().value(), ending.converged ? 1.0 : 0.0};
}

void BM_CodFit(benchmark::State& state) {
  std::vector<double> figures;
  for (auto _ : state) figures = InChild(CodFit);
  if (figures.size() != 5) {
    state.SkipWithError("the cod fit failed");
    return;
  }
  state.counters["cpu_s"] = figures[0];
  state.counters["searches"] = figures[1];
  state.counters["checks"] = figures[2];
  state.counters["objective"] = figures[3];
  state.counters["converged"] = figures[4];
}
BENCHMARK(BM_CodFit)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace bench
}  // namespace korvel
