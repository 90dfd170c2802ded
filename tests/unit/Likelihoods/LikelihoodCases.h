// Helpers of the likelihood tests: comparisons written as rows, and a likelihood that reaches the base's own
// operations.
#ifndef KORVEL_TESTS_UNIT_LIKELIHOODS_LIKELIHOODCASES_H_
#define KORVEL_TESTS_UNIT_LIKELIHOODS_LIKELIHOODCASES_H_

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Likelihoods/Factory.h"
#include "Likelihoods/Likelihood.h"

namespace korvel {
namespace testing {

// One comparison as a row: its year first.
struct ComparisonRow {
  unsigned year;
  std::string category;
  int age;
  double expected;
  double observed;
  double error_value;
  double process_error;
  double delta;
  double score = 0.0;
};

inline Likelihood::Comparisons MakeComparisons(const std::vector<ComparisonRow>& rows) {
  Likelihood::Comparisons comparisons;
  for (const ComparisonRow& row : rows) {
    observations::Comparison comparison;
    comparison.category = row.category;
    comparison.age = row.age;
    comparison.expected = row.expected;
    comparison.observed = row.observed;
    comparison.error_value = row.error_value;
    comparison.process_error = row.process_error;
    comparison.delta = row.delta;
    comparison.score = row.score;
    comparisons[row.year].push_back(comparison);
  }
  return comparisons;
}

// Every comparison's observed value (or score), years ascending, each year in stored order.
inline std::vector<double> ObservedValues(const Likelihood::Comparisons& comparisons) {
  std::vector<double> values;
  for (const auto& year : comparisons)
    for (const observations::Comparison& comparison : year.second) values.push_back(comparison.observed.value());
  return values;
}
inline std::vector<double> Scores(const Likelihood::Comparisons& comparisons) {
  std::vector<double> values;
  for (const auto& year : comparisons)
    for (const observations::Comparison& comparison : year.second) values.push_back(comparison.score.value());
  return values;
}

inline std::vector<adouble> Active(const std::vector<double>& values) {
  return std::vector<adouble>(values.begin(), values.end());
}
inline std::vector<double> Plain(const std::vector<adouble>& values) {
  std::vector<double> plain;
  for (const adouble& value : values) plain.push_back(value.value());
  return plain;
}

inline std::shared_ptr<Likelihood> MakeLikelihood(const std::string& kind) {
  std::shared_ptr<Likelihood> likelihood = likelihoods::Factory::Create(kind);
  if (!likelihood) throw std::runtime_error("no likelihood " + kind);
  return likelihood;
}

// Tolerance for hand-worked values: the log-gamma series is good to about 1e-10.
inline double Tolerance(double expected) { return 1e-9 * std::max(1.0, std::fabs(expected)); }

// Implements only what the base leaves pure, so the base's own operations and helpers can be reached.
class BareLikelihood : public Likelihood {
 public:
  using Likelihood::DeltaProtected;
  using Likelihood::GetInitialScore;
  using Likelihood::GetScores;
  using Likelihood::LnGamma;
  using Likelihood::SimulateObserved;

  adouble AdjustErrorValue(const adouble&, const adouble& error_value) override { return error_value; }
  void GetScores(std::vector<adouble>&, const std::vector<adouble>&, const std::vector<adouble>&,
                 const std::vector<adouble>&, const std::vector<adouble>&, const adouble&) override {}
  void SimulateObserved(const std::vector<std::string>&, std::vector<adouble>&, const std::vector<adouble>&,
                        const std::vector<adouble>&, const std::vector<adouble>&, const adouble&) override {}
};

}  // namespace testing
}  // namespace korvel

#endif  // KORVEL_TESTS_UNIT_LIKELIHOODS_LIKELIHOODCASES_H_
