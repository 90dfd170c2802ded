// The one pseudo-random stream of the process, behind every simulated observation and MCMC draw.
#ifndef KORVEL_UTILITIES_RANDOMNUMBERGENERATOR_H_
#define KORVEL_UTILITIES_RANDOMNUMBERGENERATOR_H_

#include <cstdint>
#include <random>

namespace korvel {
namespace utilities {

// Draws are plain doubles (counts are integers) so that nothing random is ever taped. Each draw takes engine words
// in an order fixed by its arguments, so a run's sequence depends only on the seed and the call order.
class RandomNumberGenerator {
 public:
  // The most trials a binomial or multinomial draw takes. The library's binomial draw stops ending somewhere
  // above 2e17; below this it has been checked against the binomial's distribution.
  static constexpr std::int64_t kMaxTrials = 100000000000000000;

  // One multinomial sample of a number of trials, drawn cell by cell as successive conditional binomials, so that
  // its cost does not grow with the trials. The cells' probabilities are given on the scale of a total; what the
  // cells offered leave of it falls in no cell.
  class Multinomial {
   public:
    // trials is at most kMaxTrials; none when it is 0 or below.
    Multinomial(RandomNumberGenerator& generator, std::int64_t trials, double total);
    // The count of the next cell, whose probability is probability (0 for a probability of 0 or below, every trial
    // left once the probabilities offered reach the total).
    std::int64_t Next(double probability);
    // Every trial still left: the count of a last cell, so that the counts sum to exactly the trials.
    std::int64_t Rest();

   private:
    RandomNumberGenerator& generator_;
    std::int64_t trials_left_;
    double probability_left_;
  };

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
  // The sd on the log scale of the lognormal with this cv, sqrt(ln(1 + cv^2)), finite for every finite cv.
  static double LognormalSigma(double cv);
  // Successes in ceiling(trials) trials of the probability, at most kMaxTrials of them: 0 with no word taken when
  // either is not above 0, every trial when the probability is 1 or more. Drawn by the standard library's binomial
  // distribution, whose cost does not grow with the trials; the words it takes vary from draw to draw.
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
  // The binomial draw on whole trials, 0 to kMaxTrials.
  std::int64_t Successes(double probability, std::int64_t trials);

  std::mt19937 engine_;
};

}  // namespace utilities
}  // namespace korvel

#endif  // KORVEL_UTILITIES_RANDOMNUMBERGENERATOR_H_
