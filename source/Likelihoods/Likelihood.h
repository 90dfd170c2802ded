// The base of every likelihood: scores observed and expected pairs, or draws simulated observed values around them.
#ifndef KORVEL_LIKELIHOODS_LIKELIHOOD_H_
#define KORVEL_LIKELIHOODS_LIKELIHOOD_H_

#include "Utilities/Types.h"

#include <cstddef>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "BaseClasses/Object.h"
#include "Observations/Comparison.h"

namespace korvel {

// A likelihood holds no state: everything arrives as arguments and leaves through them or the result, so one object
// serves every year and iteration of its observation. The list forms process as many entries as expected holds; the
// other lists (and keys) must hold at least that many.
class Likelihood : public base::Object {
 public:
  using Comparisons = std::map<unsigned, std::vector<observations::Comparison>>;

  Likelihood() = default;
  ~Likelihood() override = default;

  virtual void DoValidate() {}
  virtual void DoBuild() {}
  // The working error value of one entry: its error value combined with its process error.
  virtual adouble AdjustErrorValue(const adouble& process_error, const adouble& error_value) = 0;
  // Appends one score per entry to scores.
  virtual void GetScores(std::vector<adouble>& scores, const std::vector<adouble>& expected,
                         const std::vector<adouble>& observed, const std::vector<adouble>& error_values,
                         const std::vector<adouble>& process_errors, adouble delta) = 0;
  // Replaces observed by one simulated value per entry.
  virtual void SimulateObserved(const std::vector<std::string>& keys, std::vector<adouble>& observed,
                                const std::vector<adouble>& expected, const std::vector<adouble>& error_values,
                                const std::vector<adouble>& process_errors, adouble delta) = 0;
  // The constant term of a year's score; one entry per key.
  virtual adouble GetInitialScore(const std::vector<std::string>& keys, const std::vector<adouble>& process_errors,
                                  const std::vector<adouble>& error_values);
  // Overwrites the observed value of every comparison, years ascending.
  virtual void SimulateObserved(Comparisons& comparisons);
  // The constant term of the score of the comparisons' year.
  virtual adouble GetInitialScore(const Comparisons& comparisons);
  // Overwrites the score of every comparison, years ascending.
  virtual void GetScores(Comparisons& comparisons);

 protected:
  // Names one entry in an error message: an index of a list form, or a comparison of a year.
  struct EntryName {
    std::size_t index = 0;
    const observations::Comparison* comparison = nullptr;
    unsigned year = 0;
  };

  // The score of one entry; the kinds that score entry by entry implement it, ScoreEach and ScoreEachComparison walk
  // it.
  virtual adouble ScoreEntry(const adouble& expected, const adouble& observed, const adouble& error_value,
                             const adouble& process_error, const adouble& delta, const EntryName& entry) = 0;
  // Appends ScoreEntry of every entry to scores, in index order.
  void ScoreEach(std::vector<adouble>& scores, const std::vector<adouble>& expected,
                 const std::vector<adouble>& observed, const std::vector<adouble>& error_values,
                 const std::vector<adouble>& process_errors, const adouble& delta);
  // Writes ScoreEntry of every comparison into its score.
  void ScoreEachComparison(Comparisons& comparisons);

  // x itself when x - delta >= 0, else delta / (2 - x / delta): continuous at delta, delta / 2 at 0, positive for a
  // positive delta, so it can stand in a divisor or a logarithm. A delta of 0 protects nothing: x below it gives 0.
  static adouble DeltaProtected(const adouble& x, const adouble& delta);
  // x itself when it is positive, else its delta-protected value: for values whose formula takes them unprotected
  // but which a logarithm or a divisor cannot take at 0 or below.
  static adouble PositiveOrProtected(const adouble& x, const adouble& delta);
  // ln of the gamma function for x > 0, by the Lanczos series of gammln.
  static adouble LnGamma(const adouble& x);
  // sqrt(e^2 + p^2) when the process error p is positive, else the error value e itself.
  static adouble CvInQuadrature(const adouble& process_error, const adouble& error_value);
  // 1 / (1/e + 1/p) when both are positive: the process error acts as a second sample size in series; else e itself.
  static adouble SampleSizeInSeries(const adouble& process_error, const adouble& error_value);

  // Ends the run (coding error) when a list the caller handed over holds fewer than count entries.
  static void CheckEntries(std::size_t count, std::initializer_list<std::size_t> sizes);
  // The index of the first error value below 0 among the first count, or count when there is none.
  static std::size_t FirstNegative(const std::vector<adouble>& error_values, std::size_t count);
  // For each entry in order: a binomial count of ceil(N) trials with probability E, or 0 when E or N is not positive.
  // observed is emptied first.
  void DrawBinomialCounts(std::vector<adouble>& observed, const std::vector<adouble>& expected,
                          const std::vector<adouble>& error_values, const std::vector<adouble>& process_errors);
  // For each comparison of one year: a binomial count of n = ceil(N) trials with probability E, divided by n; 0 when
  // E or n is not positive.
  void DrawBinomialProportions(std::vector<observations::Comparison>& year_comparisons);
  // Divides each comparison's observed value by the total of its category within the year. A category whose total
  // is 0 keeps its values (all 0), rather than becoming 0 / 0.
  static void ScaleToCategoryTotals(std::vector<observations::Comparison>& year_comparisons);

  // Error texts, built only when a run ends on them.
  static std::string Describe(const EntryName& entry);
  // A value that must be positive to enter a logarithm or a divisor is not, and a delta of 0 cannot protect it.
  static std::string NotProtectedText(const char* kind, const EntryName& entry, const char* quantity,
                                      const adouble& value, const adouble& delta);
  // The argument of a log-gamma term is not positive: the observed or error value is out of range. A term without an
  // observed value (the initial score) passes no observed.
  static std::string LogGammaText(const char* kind, const EntryName& entry, const char* quantity, const adouble& value,
                                  const adouble* observed, const adouble& error_value);
};

}  // namespace korvel

#endif  // KORVEL_LIKELIHOODS_LIKELIHOOD_H_
