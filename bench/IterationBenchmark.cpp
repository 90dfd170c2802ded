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

#include "CategoryValidationBenchmark.h"
#include "CheckAndTraceBenchmark.h"
#include "ConfigurationLoader/Loader.h"
#include "DerivedQuantities/Manager.h"
#include "EstimationBenchmark.h"
#include "ExampleSettings.h"
#include "GlobalConfiguration/GlobalConfiguration.h"
#include "Model/Model.h"
#include "TapeBenchmark.h"
#include "Utilities/Types.h"

namespace korvel {
inline double ValueOf(const adouble& value) { return value.value(); }
inline double ValueOf(double value) { return value; }
}  // namespace korvel

namespace {

// The last spawning biomass of each loop, printed at the end to show they compute the same model.
double korvel_biomass = 0.0;
// This is written only by the adouble instance of PlainIteration, so the double run never
// overwrites it.
double plain_biomass = 0.0;

using namespace korvel::bench::example;

// The same arithmetic as the model's processes, on either number type.
template <typename Real>
class PlainModel {
 public:
  // Reset runs first, so each benchmark iteration starts from the same empty population. The
  // initialisation years recruit a constant kR0 with no fishing, and the last of their spawning
  // biomasses later serves as b0. The model years then recruit from the previous year's biomass
  // and take the catch. Within a year the order is recruit, mature, natural mortality, fish,
  // record the biomass, then age, so the biomass is read before the ages shift.
  void Iterate() {
    Reset();
    for (unsigned year = 0; year < kInitialisationYears; ++year) {
      Recruit(kR0);
      Mature();
      NaturalMortality();
      initialisation_biomass_.push_back(SpawningBiomass());
      Age();
    }
    for (unsigned year = kStartYear; year < kStartYear + kModelYears; ++year) {
      // In the first model year, year - 1 has no entry in biomass_, so Biomass falls back to b0.
      // In that case ssb_ratio is 1 and recruitment is kR0 times the year-class strength.
      Recruit(BevertonHolt(ycs_[year - kStartYear], Biomass(year - 1)));
      Mature();
      NaturalMortality();
      Fish(Catch(year));
      biomass_[year] = SpawningBiomass();
      Age();
    }
  }
  // biomass_ is ordered by year, so rbegin gives the last model year's spawning biomass.
  Real result() const { return biomass_.rbegin()->second; }

 private:
  void Reset() {
    for (auto& category : numbers_) category.assign(kAges, Real(0.0));
    for (unsigned i = 0; i < kAges; ++i) {
      natural_selectivity_[i] = Logistic(kMinAge + i, 4.0, 3.0);
      maturity_[i] = Logistic(kMinAge + i, 6.0, 2.5);
      fishery_[i] = Logistic(kMinAge + i, kFisheryA50, kFisheryAto95);
    }
    // The weights at age by time step, from the growth and size-weight parameters.
    for (unsigned sex = 0; sex < 2; ++sex) {
      for (unsigned step = 0; step < 2; ++step) {
        for (unsigned i = 0; i < kAges; ++i) {
          unsigned age = kMinAge + i;
          Real size = kLinf[sex] * (1.0 - exp(-kK[sex] * ((age + kGrowthProportions[step]) - kT0[sex])));
          Real cv = (1.0 / age) * (size * 0.0);
          Real weight = 1000.0 * (kA * pow(size, kB));
          weight_[sex][step][i] = weight * pow(1.0 + cv * cv, 0.5 * (kB * (kB - 1.0)));
        }
      }
    }
    // Year-class strengths standardised to a mean of 1.
    ycs_.assign(kModelYears, Real(1.0));
    // Every strength is 1, so the mean is 1 and the division leaves them at 1. The arithmetic
    // still runs, as the model's standardisation does.
    Real mean = 0.0;
    for (const Real& ycs : ycs_) mean += ycs;
    mean = mean / static_cast<double>(kModelYears);
    for (Real& ycs : ycs_) ycs = ycs / mean;
    initialisation_biomass_.clear();
    biomass_.clear();
  }
  // This gives 0.5 at age a50 and 0.95 at a50 + ato95 (t = -1 gives 1 / (1 + 1/19)). For example,
  // age 6 with a50 4 and ato95 3 gives t = -2/3, 19^t ≈ 0.140 and about 0.877. Beyond |t| > 5 it
  // is clamped to 0 or 1.
  static Real Logistic(unsigned age, double a50, double ato95) {
    Real t = (a50 - age) / ato95;
    if (t > 5.0) return 0.0;
    if (t < -5.0) return 1.0;
    return 1.0 / (1.0 + pow(19.0, t));
  }
  Real Biomass(unsigned year) const {
    auto found = biomass_.find(year);
    return found != biomass_.end() ? found->second : initialisation_biomass_.back();
  }
  // b is (5h - 1) / (4h) for steepness h. For example, with h = 0.75, b ≈ 0.917. Then ssb_ratio =
  // 0.5 gives c ≈ 0.542 and recruitment ≈ 0.923 * kR0 * ycs.
  Real BevertonHolt(const Real& ycs, const Real& ssb) const {
    const Real& b0 = initialisation_biomass_.back();
    Real ssb_ratio = ssb / b0;
    Real a = 1.0 - ssb_ratio;
    Real b = (-1.0 + 5.0 * kSteepness) / (4.0 * kSteepness);
    Real c = 1.0 - b * a;
    return kR0 * ((ycs * ssb_ratio) / c);
  }
  // Recruits enter at the first age index, split evenly between categories 0 and 2. Mature treats
  // those as the immature ones.
  void Recruit(const Real& amount) {
    numbers_[0][0] += amount * 0.5;
    numbers_[2][0] += amount * 0.5;
  }
  // Each immature category c passes the maturing fraction at each age to category c + 1.
  void Mature() {
    for (unsigned immature : {0u, 2u}) {
      for (unsigned i = 0; i < kAges; ++i) {
        Real moved = (1.0 * maturity_[i]) * numbers_[immature][i];
        numbers_[immature][i] -= moved;
        numbers_[immature + 1][i] += moved;
      }
    }
  }
  // Subtracting N * (1 - exp(-M * selectivity)) leaves N * exp(-M * selectivity) at each age.
  void NaturalMortality() {
    for (unsigned c = 0; c < kCategories; ++c) {
      Real negative_scaled_m = kM[c] * -1.0;
      for (unsigned i = 0; i < kAges; ++i)
        numbers_[c][i] -= numbers_[c][i] * (1.0 - exp(natural_selectivity_[i] * negative_scaled_m));
    }
  }
  // A zero catch returns at once, leaving penalty_ as it was. Otherwise exploitation is the catch
  // over the vulnerable biomass, using the first time step's weights. For example, a catch of 600
  // on 1000 with kUMax 0.5 is capped at 0.5, leaving a shortfall of 100 and a penalty of 10000,
  // which overwrites any earlier penalty.
  void Fish(double catch_amount) {
    if (catch_amount == 0.0) return;
    Real vulnerable = 0.0;
    for (unsigned c = 0; c < kCategories; ++c)
      for (unsigned i = 0; i < kAges; ++i) vulnerable += (numbers_[c][i] * fishery_[i]) * weight_[kSex[c]][0][i];
    Real exploitation = catch_amount / vulnerable;
    if (exploitation - kUMax > 0.0) {
      exploitation = kUMax;
      Real shortfall = catch_amount - vulnerable * kUMax;
      penalty_ = shortfall * shortfall;
    }
    for (unsigned c = 0; c < kCategories; ++c)
      for (unsigned i = 0; i < kAges; ++i) numbers_[c][i] -= (numbers_[c][i] * fishery_[i]) * exploitation;
  }
  // Only the mature categories 1 and 3 count, weighted by the first time step's weights.
  Real SpawningBiomass() const {
    Real value = 0.0;
    for (unsigned mature : {1u, 3u})
      for (unsigned i = 0; i < kAges; ++i) value += (numbers_[mature][i] * 1.0) * weight_[kSex[mature]][0][i];
    return value;
  }
  // The oldest age is a plus group. Tracing [a, b, c]: the carry steps give [0, a, b], then the
  // last age adds c, giving [0, a, b + c].
  void Age() {
    for (auto& category : numbers_) {
      Real carry = category[0] * 1.0;
      category[0] -= carry;
      for (unsigned i = 1; i < kAges; ++i) {
        Real moved = category[i] * 1.0;
        category[i] -= moved;
        category[i] += carry;
        carry = moved;
      }
      category[kAges - 1] += carry;
    }
  }

  // These are indexed by category, then by age index i, which stands for age kMinAge + i.
  std::vector<Real> numbers_[kCategories];
  Real natural_selectivity_[kAges];
  Real maturity_[kAges];
  Real fishery_[kAges];
  // This is indexed by sex (through kSex for a category), time step, then age index.
  Real weight_[2][2][kAges];
  std::vector<Real> ycs_;
  Real penalty_ = 0.0;
  std::vector<Real> initialisation_biomass_;
  std::map<unsigned, Real> biomass_;
};

// The static flag means loading and Start run only once, however many times the library calls this
// function. Only FullIteration is timed.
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
  // The 2024 value is read after timing, for the line printed by PrintRatios.
  korvel_biomass =
      korvel::derivedquantities::Manager::Instance().GetDerivedQuantity("spawning_biomass")->GetValue(2024).value();
}

template <typename Real>
void PlainIteration(benchmark::State& state) {
  // One model is built outside the loop; Iterate's Reset keeps each pass independent.
  PlainModel<Real> model;
  for (auto _ : state) {
    model.Iterate();
    benchmark::DoNotOptimize(model.result());
  }
  // This keeps the adouble loop's biomass to print beside korvel's.
  if (std::is_same<Real, adouble>::value) plain_biomass = korvel::ValueOf(model.result());
}

BENCHMARK(KorvelFullIteration)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(PlainIteration, adouble)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(PlainIteration, double)->Unit(benchmark::kMicrosecond);

// Keeps each benchmark's time per iteration so the ratios can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Only iteration runs are kept, not aggregates, and each is keyed by benchmark name, so a later
  // run under the same name replaces an earlier one. The runs are then passed on for the usual
  // console output.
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
  // This parses the library's flags and removes them from argv before anything else reads them.
  benchmark::Initialize(&argc, argv);
  // Before anything of korvel is loaded here: the estimation, check and trace, and tape benchmarks measure in
  // processes of their own.
  korvel::bench::RunEstimationBenchmarks();
  korvel::bench::RunCheckAndTraceBenchmarks();
  korvel::bench::RunTapeBenchmarks();
  korvel::bench::RunCategoryValidationBenchmarks();
  RatioReporter reporter;
  // The ratios can be printed only after all registered benchmarks have reported through this
  // reporter.
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
