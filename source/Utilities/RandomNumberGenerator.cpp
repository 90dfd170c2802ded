#include "Utilities/RandomNumberGenerator.h"

#include <cmath>
#include <cstdint>

#include "GlobalConfiguration/GlobalConfiguration.h"
#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace utilities {
namespace {

constexpr double kTwoToMinus32 = 2.3283064365386963e-10;
constexpr double kTwoPi = 6.283185307179586;
// The most trials the library's binomial draw is handed while the probability is small: 2^40.
constexpr std::int64_t kSoundTrials = std::int64_t{1} << 40;

}  // namespace

RandomNumberGenerator& RandomNumberGenerator::Instance() {
  static RandomNumberGenerator instance;
  return instance;
}

RandomNumberGenerator::RandomNumberGenerator() : engine_(5489u) { Reset(); }

void RandomNumberGenerator::Reset() {
  // A negative seed keeps its two's complement bits: -1 seeds 4294967295.
  engine_.seed(static_cast<std::uint32_t>(GlobalConfiguration::Instance()->random_number_seed()));
}

double RandomNumberGenerator::UnitDraw() {
  double unit = 0.0;
  // A 32-bit word times 2^-32 is always below 1, so this takes exactly one word.
  do {
    unit = static_cast<double>(engine_()) * kTwoToMinus32;
  } while (unit >= 1.0);
  return unit;
}

double RandomNumberGenerator::StandardNormal() {
  // Separate statements fix the order of the two words.
  const double u1 = UnitDraw();
  const double u2 = UnitDraw();
  return std::cos(kTwoPi * u1) * std::sqrt(-2.0 * std::log(1.0 - u2));
}

double RandomNumberGenerator::uniform(double min, double max) {
  // Equal bounds, or a width that overflows, would never give a value below max and loop for ever.
  if (!(min < max) || !std::isfinite(max - min))
    LOG_CODE_ERROR() << "uniform needs finite bounds with min < max; min was " << min << " and max " << max;
  double result = 0.0;
  do {
    result = (static_cast<double>(engine_()) * kTwoToMinus32) * (max - min) + min;
  } while (!(result < max));
  return result;
}

double RandomNumberGenerator::normal(double mean, double sigma) {
  // An infinite sigma would turn a zero standard draw into NaN.
  if (!(sigma >= 0.0) || std::isinf(sigma)) LOG_CODE_ERROR() << "normal needs a finite sigma >= 0; sigma was " << sigma;
  return StandardNormal() * sigma + mean;
}

double RandomNumberGenerator::lognormal(double mean, double cv) {
  // A negative mean has no logarithm and would come back as NaN.
  if (!std::isfinite(cv) || !(mean >= 0.0))
    LOG_CODE_ERROR() << "lognormal needs mean >= 0 and a finite cv; mean was " << mean << " and cv " << cv;
  const double sigma = LognormalSigma(cv);
  const double log_mean = std::log(mean) - (sigma * sigma) * 0.5;
  return std::exp(normal(log_mean, sigma));
}

double RandomNumberGenerator::LognormalSigma(double cv) {
  const double cv_squared = cv * cv;
  if (std::isfinite(cv_squared)) return std::sqrt(std::log(cv_squared + 1.0));
  // Above about 1.3e154, cv^2 overflows; there 1 + cv^2 is cv^2 to every digit, whose logarithm is 2 ln|cv|.
  return std::sqrt(2.0 * std::log(std::fabs(cv)));
}

double RandomNumberGenerator::binomial(double probability, double trials) {
  const double whole_trials = std::ceil(trials);
  if (std::isnan(probability) || std::isnan(trials) || whole_trials > static_cast<double>(kMaxTrials))
    LOG_CODE_ERROR() << "binomial needs a probability and at most " << kMaxTrials << " trials; the probability was "
                     << probability << " and the trials " << trials;
  if (!(whole_trials > 0.0)) return 0.0;
  return static_cast<double>(Successes(probability, static_cast<std::int64_t>(whole_trials)));
}

std::int64_t RandomNumberGenerator::Successes(double probability, std::int64_t trials) {
  if (trials <= 0 || !(probability > 0.0)) return 0;
  if (probability >= 1.0) return trials;
  // The library's draw loses accuracy when the trials are many and the successes few: its log-gamma terms of the
  // trials swamp the terms that tell one count from the next. binomial(n, p) is binomial(binomial(n, 1/2), 2p), so
  // halving the trials first keeps the last draw within the range where it is sound, in some 20 draws at most.
  while (trials > kSoundTrials && probability <= 0.25) {
    trials = std::binomial_distribution<std::int64_t>(trials, 0.5)(engine_);
    probability *= 2.0;
  }
  // A new distribution for every draw keeps nothing from one draw to the next.
  return std::binomial_distribution<std::int64_t>(trials, probability)(engine_);
}

RandomNumberGenerator::Multinomial::Multinomial(RandomNumberGenerator& generator, std::int64_t trials, double total)
    : generator_(generator), trials_left_(trials > 0 ? trials : 0), probability_left_(total) {
  if (trials > kMaxTrials || std::isnan(total))
    LOG_CODE_ERROR() << "a multinomial draw needs at most " << kMaxTrials << " trials and a total probability; the "
                     << "trials were " << trials << " and the total " << total;
}

std::int64_t RandomNumberGenerator::Multinomial::Next(double probability) {
  if (trials_left_ == 0 || !(probability > 0.0)) return 0;
  // Given the counts of the cells before, this cell's count is binomial over the trials they left, with its share
  // of the probability they left.
  const std::int64_t count = probability >= probability_left_
                                 ? trials_left_
                                 : generator_.Successes(probability / probability_left_, trials_left_);
  trials_left_ -= count;
  probability_left_ -= probability;
  return count;
}

std::int64_t RandomNumberGenerator::Multinomial::Rest() {
  const std::int64_t count = trials_left_;
  trials_left_ = 0;
  return count;
}

double RandomNumberGenerator::chi_squared(int degrees_of_freedom) {
  if (degrees_of_freedom < 0)
    LOG_CODE_ERROR() << "chi_squared needs a non-negative degrees of freedom; it was " << degrees_of_freedom;
  double sum = 0.0;
  for (int i = 0; i < degrees_of_freedom; ++i) {
    const double z = StandardNormal();
    sum += z * z;
  }
  return sum;
}

}  // namespace utilities
}  // namespace korvel
