// The one pseudo-random stream of the process, behind every simulated observation and MCMC draw.
#ifndef KORVEL_UTILITIES_RANDOMNUMBERGENERATOR_H_
#define KORVEL_UTILITIES_RANDOMNUMBERGENERATOR_H_

#include <random>

namespace korvel {
namespace utilities {

// Draws are plain doubles so that nothing random is ever taped. Each draw consumes a fixed
// number of 32-bit engine words, so a run's sequence depends only on the seed and the call order.
class RandomNumberGenerator {
 public:
  static RandomNumberGenerator& Instance();
  virtual ~RandomNumberGenerator() = default;
  RandomNumberGenerator(const RandomNumberGenerator&) = delete;
  RandomNumberGenerator& operator=(const RandomNumberGenerator&) = delete;

  // A value in [min, max); one engine word, more only when rounding lands on max.
  double uniform(double min, double max);
  // Box-Muller cosine branch; two engine words and nothing kept between calls.
  double normal(double mean, double sigma);
  // exp of a normal draw whose mean and sd give the lognormal this mean and cv; two engine words.
  double lognormal(double mean, double cv);
  // Successes in ceiling(trials) uniform(0, 1) trials, one engine word each.
  double binomial(double probability, double trials);
  // Sum of squares of standard normal draws; two engine words per degree of freedom.
  double chi_squared(int degrees_of_freedom);

  // For tests only: re-seeds from "random_number_seed" as at construction, so a test knows the
  // stream whatever ran before it. The program never calls this; its stream is seeded once.
  void Reset();

 private:
  RandomNumberGenerator();
  // y * 2^-32 for one engine word y, in [0, 1).
  double UnitDraw();
  // cos(2 pi u1) * sqrt(-2 ln(1 - u2)), with u1 drawn before u2.
  double StandardNormal();

  std::mt19937 engine_;
};

}  // namespace utilities
}  // namespace korvel

#endif  // KORVEL_UTILITIES_RANDOMNUMBERGENERATOR_H_
