// Checks draws against the mean and variance of a binomial distribution, within their Monte Carlo error.
#ifndef KORVEL_TESTS_UNIT_BINOMIALMOMENTS_H_
#define KORVEL_TESTS_UNIT_BINOMIALMOMENTS_H_

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace korvel {
namespace testing {

// The sample mean and variance of draws against those of binomial(trials, probability), each within four times its
// Monte Carlo error; a cell of a multinomial sample is binomial with its own probability.
inline void ExpectBinomialMoments(const std::vector<double>& draws, double trials, double probability) {
  const double m = static_cast<double>(draws.size());
  const double q = 1.0 - probability;
  const double mean = trials * probability;
  const double variance = mean * q;
  // The fourth central moment of a binomial, n p q (1 + 3 p q (n - 2)), gives the error of a sample variance.
  const double fourth = variance * (1.0 + 3.0 * probability * q * (trials - 2.0));
  double sum = 0.0;
  for (double x : draws) sum += x;
  const double sample_mean = sum / m;
  double squares = 0.0;
  for (double x : draws) squares += (x - sample_mean) * (x - sample_mean);
  const double sample_variance = squares / (m - 1.0);
  EXPECT_NEAR(mean, sample_mean, 4.0 * std::sqrt(variance / m)) << "mean of " << trials << " x " << probability;
  EXPECT_NEAR(variance, sample_variance, 4.0 * std::sqrt((fourth - variance * variance * (m - 3.0) / (m - 1.0)) / m))
      << "variance of " << trials << " x " << probability;
}

}  // namespace testing
}  // namespace korvel

#endif  // KORVEL_TESTS_UNIT_BINOMIALMOMENTS_H_
