// The bundled example's population settings (examples/simple/korvel.txt), shared by the hand-written models the
// benchmarks set beside korvel. Categories: male immature, male mature, female immature, female mature.
#ifndef KORVEL_BENCH_EXAMPLESETTINGS_H_
#define KORVEL_BENCH_EXAMPLESETTINGS_H_

#include <cmath>

namespace korvel {
namespace bench {
namespace example {

constexpr unsigned kCategories = 4;
constexpr unsigned kMinAge = 1;
constexpr unsigned kAges = 30;
constexpr unsigned kInitialisationYears = 120;
constexpr unsigned kStartYear = 1975;
constexpr unsigned kModelYears = 50;
constexpr double kSteepness = 0.75;
constexpr double kM[kCategories] = {0.12, 0.12, 0.10, 0.10};
constexpr unsigned kSex[kCategories] = {0, 0, 1, 1};
constexpr double kLinf[2] = {80, 90};
constexpr double kK[2] = {0.22, 0.2};
constexpr double kT0[2] = {-0.5, -0.4};
// The parts of the year at the summer and winter time steps.
constexpr double kGrowthProportions[2] = {0.25, 0.75};
constexpr double kA = 1.2e-11;
constexpr double kB = 3.0;
constexpr double kUMax = 0.7;
// Where the example's estimation starts: r0 and the fishery selectivity as configured.
constexpr double kR0 = 2500000;
constexpr double kFisheryA50 = 6.0;
constexpr double kFisheryAto95 = 3.0;

// The fishery's catch: none before 1980, rising to 4000 in 2000 and held there.
inline double Catch(unsigned year) {
  if (year < 1980) return 0.0;
  if (year < 2000) return std::round(4000.0 * (year - 1979) / 20.0);
  return 4000.0;
}

}  // namespace example
}  // namespace bench
}  // namespace korvel

#endif  // KORVEL_BENCH_EXAMPLESETTINGS_H_
