// The base of every likelihood: scores observed and expected pairs, or draws simulated observed values around them.
#ifndef KORVEL_LIKELIHOODS_LIKELIHOOD_H_
#define KORVEL_LIKELIHOODS_LIKELIHOOD_H_

#include "Utilities/Types.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "BaseClasses/Object.h"
#include "Observations/Comparison.h"
#include "Utilities/Logging/Logging.h"
#include "Utilities/Math/Recorded.h"

namespace korvel {

// A likelihood holds no state: everything arrives as arguments and leaves through them or the result, so one object
// serves every year and iteration of its observation. The list forms process as many entries as expected holds; the
// other lists (and keys) must hold at least that many.
class Likelihood : public base::Object {
 public:
  using Comparisons = std::map<unsigned, std::vector<observations::Comparison>>;

  Likelihood() = default;
  ~Likelihood() override = default;

  // Takes the label, file and line of the object that owns this likelihood, so that every error the likelihood
  // ends a run with begins with the owner's location.
  void TakeLocationOf(const base::Object& owner);

  virtual void DoValidate() {}
  virtual void DoBuild() {}
  // The working error value of one entry: its error value combined with its process error.
  virtual adouble AdjustErrorValue(const adouble& process_error, const adouble& error_value) = 0;
  // Appends one score per entry to scores.
  virtual void GetScores(std::vector<adouble>& scores, const std::vector<adouble>& expected,
                         const std::vector<adouble>& observed, const std::vector<adouble>& error_values,
                         const std::vector<adouble>& process_errors, const adouble& delta) = 0;
  // Replaces observed by one simulated value per entry.
  virtual void SimulateObserved(const std::vector<std::string>& keys, std::vector<adouble>& observed,
                                const std::vector<adouble>& expected, const std::vector<adouble>& error_values,
                                const std::vector<adouble>& process_errors, const adouble& delta) = 0;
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
  // Stream these into an error after location(): a value that must be above 0 to enter a logarithm or a divisor
  // is not, and the delta cannot keep it there (tested on its plain value: a value that fails makes the score not
  // finite, and a kept tape that gives a value that is not finite at a new point is recorded there again, when the
  // test ends the run; so the test need not stand on the tape); the argument of a log-gamma term is not above 0, so the
  // observed or the error value is out of range (a term without an observed value, the initial score, passes none).
  struct Unprotected {
    const char* kind;
    const EntryName& entry;
    const char* quantity;
    double value;
    double delta;
  };
  struct OutOfLogGamma {
    const char* kind;
    const EntryName& entry;
    const char* quantity;
    double value;
    const adouble* observed;
    const adouble& error_value;
  };
  // Stream after location(): a value a simulated draw is made from is not finite, or a sample size lies above the
  // most trials a simulated draw takes.
  struct Undrawable {
    const char* kind;
    const EntryName& entry;
    const char* quantity;
    double value;
  };
  struct TooManyTrials {
    const char* kind;
    const EntryName& entry;
    double sample_size;
  };
  // Stream after location(): where no value is drawn (a quantity the draw needs is not above 0) the simulation
  // writes the observation's delta, which must then be above 0 for the observation to read the value back.
  struct NoValueAboveZero {
    const char* kind;
    const EntryName& entry;
    const char* quantity;
    double value;
  };
  friend std::ostream& operator<<(std::ostream& out, const EntryName& entry);
  friend std::ostream& operator<<(std::ostream& out, const Unprotected& text);
  friend std::ostream& operator<<(std::ostream& out, const OutOfLogGamma& text);
  friend std::ostream& operator<<(std::ostream& out, const Undrawable& text);
  friend std::ostream& operator<<(std::ostream& out, const TooManyTrials& text);
  friend std::ostream& operator<<(std::ostream& out, const NoValueAboveZero& text);

  // Ends the run, naming entry, unless value is finite: no simulated value can be drawn from it. origin is the
  // concrete kind's.
  void RequireDrawable(utilities::logging::Origin origin, const char* kind, const EntryName& entry,
                       const char* quantity, double value) const;
  // The trials of a simulated draw of sample size N: ceiling(N), 0 for an N of 0 or below. Ends the run, naming
  // entry, when N is not finite or lies above the most trials a draw takes.
  std::int64_t SimulatedTrials(utilities::logging::Origin origin, const char* kind, const EntryName& entry,
                               double sample_size) const;

  // The helpers below serve active values and plain numbers alike: observed values, error values, process errors
  // and deltas are data that no estimate reaches, so the terms made of them alone are worked out on plain numbers
  // and kept off the tape, with the same values.
  static double ValueOf(double x) { return x; }
  static double ValueOf(const badouble& x) { return x.value(); }

  // x itself when x - delta >= 0, else delta / (2 - x / delta): continuous at delta, delta / 2 at 0, positive for a
  // positive delta, so it can stand in a divisor or a logarithm. A delta of 0 protects nothing: x below it gives 0.
  // For an active x both sides are recorded (see the specialisation below).
  template <typename Real>
  static Real DeltaProtected(const Real& x, const Real& delta) {
    if (ValueOf(x) - ValueOf(delta) >= 0.0) return x;
    // The formula's limit for a delta of 0; computing it would put 0 * infinity into the derivatives.
    if (ValueOf(delta) == 0.0) return 0.0;
    return delta / (2.0 - x / delta);
  }
  // x itself when it is positive, else its delta-protected value: for values made of data alone (the branch is not
  // recorded) whose formula takes them unprotected but which a logarithm or a divisor cannot take at 0 or below.
  template <typename Real>
  static Real PositiveOrProtected(const Real& x, const Real& delta) {
    return ValueOf(x) > 0.0 ? x : DeltaProtected(x, delta);
  }
  // ln of the gamma function for x > 0, by the Lanczos series of gammln. Its arguments are made of observed
  // values and sample sizes alone.
  static double LnGamma(double x);
  // sqrt(e^2 + p^2) when the process error p is positive, else the error value e itself.
  template <typename Real>
  static Real CvInQuadrature(const Real& process_error, const Real& error_value) {
    using std::sqrt;
    if (ValueOf(process_error) > 0.0) return sqrt(error_value * error_value + process_error * process_error);
    return error_value;
  }
  // 1 / (1/e + 1/p) when both are positive: the process error acts as a second sample size in series; else e itself.
  template <typename Real>
  static Real SampleSizeInSeries(const Real& process_error, const Real& error_value) {
    if (ValueOf(error_value) > 0.0 && ValueOf(process_error) > 0.0)
      return 1.0 / (1.0 / error_value + 1.0 / process_error);
    return error_value;
  }

  // Ends the run (coding error) when a list the caller handed over holds fewer than count entries.
  static void CheckEntries(std::size_t count, std::initializer_list<std::size_t> sizes);
  // Divides each comparison's observed value by the total over all of the year's comparisons, every category
  // collection together: the observed values of a year form one composition, as the expected values do. A total
  // of 0 leaves the values (all 0) as they are, rather than making them 0 / 0.
  static void ScaleToYearTotal(std::vector<observations::Comparison>& year_comparisons);
};

// An expected value moves with the estimates, so which side applies is recorded with both sides, and one tape
// serves points on either side of delta. The formula's side takes x held at delta or below, so that it stays
// finite (its derivatives too) where x itself is chosen. The delta is data: whether it is 0 holds for every point.
// Seven operations: the test, the held x (two), the formula's three, the choice (written into the held x, which
// the formula no longer needs).
template <>
inline adouble Likelihood::DeltaProtected<adouble>(const adouble& x, const adouble& delta) {
  using utilities::math::WhereNotNegative;
  if (delta.value() == 0.0) return WhereNotNegative(x, x, 0.0);
  const adouble above = x - delta;
  adouble held = WhereNotNegative(above, delta, x);
  const adouble formula = delta / (2.0 - held / delta);
  condeqassign(held, above, x, formula);
  return held;
}

}  // namespace korvel

#endif  // KORVEL_LIKELIHOODS_LIKELIHOOD_H_
