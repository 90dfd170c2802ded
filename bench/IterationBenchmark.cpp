// One full iteration of the bundled example model, beside the same population dynamics written
// as plain loops over adouble and over double. The ratios show what the framework costs on top
// of the arithmetic itself.
#include <benchmark/benchmark.h>

#include <cmath>
#include <iostream>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "ConfigurationLoader/Loader.h"
#include "DerivedQuantities/Manager.h"
#include "GlobalConfiguration/GlobalConfiguration.h"
#include "Model/Model.h"
#include "Utilities/Types.h"

namespace {

// The last spawning biomass of each loop, printed at the end to show they compute the same model.
double korvel_biomass = 0.0;
double plain_biomass = 0.0;

// The example's settings: examples/simple/korvel.txt.
constexpr unsigned kMinAge = 1;
constexpr unsigned kAges = 30;
constexpr unsigned kInitialisationYears = 120;
constexpr unsigned kModelYears = 50;
constexpr double kR0 = 2000000;
const double kM[2] = {0.12, 0.10};
const double kRatio[2] = {0.6, 0.4};
const double kLinf[2] = {80, 90};
const double kK[2] = {0.22, 0.2};
const double kT0[2] = {-0.5, -0.4};
const double kGrowthProportion[2] = {0.25, 0.75};  // of the year, by time step
constexpr double kA = 1.2e-8;
constexpr double kB = 3.0;

}  // namespace

namespace korvel {
inline double ValueOf(const adouble& value) { return value.value(); }
inline double ValueOf(double value) { return value; }
}  // namespace korvel

namespace {

// The same arithmetic as the model's processes, on either number type.
template <typename Real>
class PlainModel {
 public:
  void Iterate() {
    // Reset: the partition, the selectivity caches and the spawning biomass records.
    for (auto& category : numbers_) category.assign(kAges, Real(0.0));
    for (unsigned i = 0; i < kAges; ++i) {
      mortality_selectivity_[i] = Logistic(kMinAge + i, 4.0, 3.0);
      maturity_[i] = Logistic(kMinAge + i, 6.0, 2.5);
    }
    // The weights at age by time step, from the growth and size-weight parameters.
    for (unsigned c = 0; c < 2; ++c) {
      for (unsigned step = 0; step < 2; ++step) {
        for (unsigned i = 0; i < kAges; ++i) {
          unsigned age = kMinAge + i;
          Real size = kLinf[c] * (1.0 - exp(-kK[c] * ((age + kGrowthProportion[step]) - kT0[c])));
          Real cv = (1.0 / age) * (size * 0.0);
          Real weight = 1000.0 * (kA * pow(size, kB));
          weight_[c][step][i] = weight * pow(1.0 + cv * cv, 0.5 * (kB * (kB - 1.0)));
        }
      }
    }
    initialisation_biomass_.clear();
    biomass_.clear();

    for (unsigned year = 0; year < kInitialisationYears; ++year) {
      Summer(1.0);
      initialisation_biomass_.push_back(SpawningBiomass());
      Mortality(1.0);
    }
    for (unsigned year = 0; year < kModelYears; ++year) {
      Summer(kRatio[0]);
      biomass_[year] = SpawningBiomass();
      Mortality(kRatio[1]);
    }
  }
  Real result() const { return biomass_.rbegin()->second; }

 private:
  static Real Logistic(unsigned age, double a50, double ato95) {
    Real t = (a50 - age) / ato95;
    if (t < -5.0) return 1.0;
    if (t > 5.0) return 0.0;
    return 1.0 / (1.0 + pow(19.0, t));
  }
  void Summer(double ratio) {
    // Constant recruitment, shared by the proportions over their total.
    Real total = Real(0.5) + Real(0.5);
    for (auto& category : numbers_) category[0] += (0.5 / total) * kR0;
    // Ageing with a plus group.
    for (auto& category : numbers_) {
      Real carry = 0.0;
      for (unsigned i = 0; i < kAges; ++i) {
        Real moved = category[i] * 1.0;
        category[i] = category[i] - moved + carry;
        carry = moved;
      }
      category[kAges - 1] += carry;
    }
    Mortality(ratio);
  }
  void Mortality(double ratio) {
    for (unsigned c = 0; c < 2; ++c)
      for (unsigned i = 0; i < kAges; ++i)
        numbers_[c][i] -= numbers_[c][i] * (1.0 - exp(mortality_selectivity_[i] * (kM[c] * -ratio)));
  }
  Real SpawningBiomass() {
    Real value = 0.0;
    for (unsigned c = 0; c < 2; ++c)
      for (unsigned i = 0; i < kAges; ++i) value += (numbers_[c][i] * maturity_[i]) * weight_[c][0][i];
    return value;
  }

  std::vector<Real> numbers_[2];
  Real mortality_selectivity_[kAges];
  Real maturity_[kAges];
  Real weight_[2][2][kAges];
  std::vector<Real> initialisation_biomass_;
  std::map<unsigned, Real> biomass_;
};

void KorvelFullIteration(benchmark::State& state) {
  static bool loaded = false;
  if (!loaded) {
    korvel::GlobalConfiguration::Instance()->set_global_value("config_file", KORVEL_EXAMPLE_CONFIG);
    korvel::configuration::Loader loader;
    loader.LoadConfigFile("");
    korvel::Model::Instance()->Start(korvel::RunMode::kBasic);
    loaded = true;
  }
  for (auto _ : state) korvel::Model::Instance()->FullIteration();
  korvel_biomass =
      korvel::derivedquantities::Manager::Instance().GetDerivedQuantity("spawning_biomass")->GetValue(2024).value();
}

template <typename Real>
void PlainIteration(benchmark::State& state) {
  PlainModel<Real> model;
  for (auto _ : state) {
    model.Iterate();
    benchmark::DoNotOptimize(model.result());
  }
  if (std::is_same<Real, adouble>::value) plain_biomass = korvel::ValueOf(model.result());
}

BENCHMARK(KorvelFullIteration)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(PlainIteration, adouble)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(PlainIteration, double)->Unit(benchmark::kMicrosecond);

// Keeps each benchmark's time per iteration so the ratios can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration) times_[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  void PrintRatios() const {
    auto time = [this](const std::string& name) {
      auto found = times_.find(name);
      return found == times_.end() ? 0.0 : found->second;
    };
    double korvel = time("KorvelFullIteration");
    double plain_adouble = time("PlainIteration<adouble>");
    double plain_double = time("PlainIteration<double>");
    if (korvel <= 0 || plain_adouble <= 0 || plain_double <= 0) return;
    std::cout << "\nspawning biomass in 2024: korvel " << korvel_biomass << ", plain adouble loop " << plain_biomass
              << "\nkorvel / plain adouble loop: " << korvel / plain_adouble << "\n"
              << "korvel / plain double loop:  " << korvel / plain_double << "\n"
              << "plain adouble / plain double: " << plain_adouble / plain_double << std::endl;
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
