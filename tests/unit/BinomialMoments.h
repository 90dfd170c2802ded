// Checks draws against the mean and variance of a binomial distribution, and pairs of draws against the covariance
// of two cells of a multinomial sample, within their Monte Carlo error.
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

// The sample covariance of paired draws against covariance, within four times its Monte Carlo error; mixed is the
// pair's mixed central moment E[(a - E a)^2 (b - E b)^2], less the squared covariance the variance of one product
// of the centred draws, which gives the error of their mean.
inline void ExpectCovariance(const std::vector<double>& a, const std::vector<double>& b, double covariance,
                             double mixed) {
  ASSERT_EQ(a.size(), b.size());
  const double m = static_cast<double>(a.size());
  double sum_a = 0.0;
  double sum_b = 0.0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    sum_a += a[i];
    sum_b += b[i];
  }
  double products = 0.0;
  for (std::size_t i = 0; i < a.size(); ++i) products += (a[i] - sum_a / m) * (b[i] - sum_b / m);
  EXPECT_NEAR(covariance, products / (m - 1.0), 4.0 * std::sqrt((mixed - covariance * covariance) / m)) << "covariance";
}

// Two cells of one multinomial sample of trials, with the probabilities p and q: the covariance -trials p q. Per
// trial the centred indicators u and v of the two cells have E[u^2] = p (1 - p), E[v^2] = q (1 - q), E[uv] = -p q
// and E[u^2 v^2] = p (1 - p)^2 q^2 + q p^2 (1 - q)^2 + (1 - p - q) p^2 q^2; over independent trials the counts'
// mixed moment is trials E[u^2 v^2] + trials (trials - 1) (E[u^2] E[v^2] + 2 E[uv]^2).
inline void ExpectMultinomialCovariance(const std::vector<double>& a, const std::vector<double>& b, double trials,
                                        double p, double q) {
  const double uu = p * (1.0 - p);
  const double vv = q * (1.0 - q);
  const double uv = -p * q;
  const double uuvv =
      p * (1.0 - p) * (1.0 - p) * q * q + q * p * p * (1.0 - q) * (1.0 - q) + (1.0 - p - q) * p * p * q * q;
  ExpectCovariance(a, b, trials * uv, trials * uuvv + trials * (trials - 1.0) * (uu * vv + 2.0 * uv * uv));
}

}  // namespace testing
}  // namespace korvel

#endif  // KORVEL_TESTS_UNIT_BINOMIALMOMENTS_H_
