/*
 * Holds the shared parts of every likelihood: no-op defaults for the comparison forms, and numeric
 * helpers for log-gamma, list sizes and year scaling. It also holds the checks that end a
 * simulation on values no draw can be made from, and the text of each error message. Every message
 * is meant to be streamed after location(), which TakeLocationOf points at the owner.
 */
#include "Likelihoods/Likelihood.h"

#include <cmath>

#include "Utilities/Logging/Logging.h"
#include "Utilities/RandomNumberGenerator.h"

namespace korvel {

// Copies the owner's label and defining file and line into this object, so location() in the
// messages below reports the owner's place in the input.
void Likelihood::TakeLocationOf(const base::Object& owner) {
  label_ = owner.label();
  parameters_.set_defining_file_name(owner.parameters().defining_file_name());
  parameters_.set_defining_line_number(owner.parameters().defining_line_number());
}

// No constant term by default; Multinomial declares its own version.
adouble Likelihood::GetInitialScore(const std::vector<std::string>&, const std::vector<adouble>&,
                                    const std::vector<adouble>&) {
  return 0.0;
}

// The comparison forms do nothing by default: observed values and scores stay as they were.
void Likelihood::SimulateObserved(Comparisons&) {}

adouble Likelihood::GetInitialScore(const Comparisons&) { return 0.0; }

void Likelihood::GetScores(Comparisons&) {}

// x is not checked: at x = 0 the division by x is by 0, so callers must pass x above 0, as the
// OutOfLogGamma message demands.
double Likelihood::LnGamma(double x) {
  static const double kCoefficients[] = {76.18009172947146,  -86.50532032941678,   24.01409824083091,
                                         -1.231739572450155, 0.001208650973866179, -5.395239384953e-6};
  double tmp = x + 5.5;
  tmp = tmp - (x + 0.5) * std::log(tmp);
  double ser = 1.000000000190015;
  double y = x;
  // y steps through x + 1 to x + 6, one step per coefficient, and each coefficient over y is added
  // to the series.
  for (double coefficient : kCoefficients) {
    y = y + 1.0;
    ser = ser + coefficient / y;
  }
  return std::log(2.5066282746310007 * ser / x) - tmp;
}

void Likelihood::CheckEntries(std::size_t count, std::initializer_list<std::size_t> sizes) {
  for (std::size_t size : sizes) {
    // Only a list shorter than count is an error; a longer list passes and its extra entries are
    // never read.
    if (size < count)
      LOG_CODE_ERROR() << "a list handed to the likelihood holds " << size << " entries where " << count
                       << " are needed";
  }
}

void Likelihood::ScaleToYearTotal(std::vector<observations::Comparison>& year_comparisons) {
  double total = 0.0;
  for (const observations::Comparison& comparison : year_comparisons) total += comparison.observed.value();
  // Example: observed 2, 3 and 5 total 10 and become 0.2, 0.3 and 0.5. A total of 0 returns early
  // instead of dividing by it.
  if (total == 0.0) return;
  for (observations::Comparison& comparison : year_comparisons)
    comparison.observed = comparison.observed.value() / total;
}

void Likelihood::RequireDrawable(utilities::logging::Origin origin, const char* kind, const EntryName& entry,
                                 const char* quantity, double value) const {
  // NaN and both infinities end the run; any finite value passes, including 0 and negatives.
  if (!std::isfinite(value)) LOG_FATAL_FOR(origin) << location() << ": " << Undrawable{kind, entry, quantity, value};
}

std::int64_t Likelihood::SimulatedTrials(utilities::logging::Origin origin, const char* kind, const EntryName& entry,
                                         double sample_size) const {
  // Example: N = 12.3 gives 13 trials and N = -2 gives 0. NaN stays NaN through ceil and is caught
  // by isnan. A value above kMaxTrials, +infinity included, fails the comparison.
  const double trials = std::ceil(sample_size);
  if (std::isnan(trials) || trials > static_cast<double>(utilities::RandomNumberGenerator::kMaxTrials))
    LOG_FATAL_FOR(origin) << location() << ": " << TooManyTrials{kind, entry, sample_size};
  return trials > 0.0 ? static_cast<std::int64_t>(trials) : 0;
}

std::ostream& operator<<(std::ostream& out, const Likelihood::EntryName& entry) {
  // A null comparison marks an entry of a list form, named by its index; otherwise category, age
  // and year name it.
  if (entry.comparison == nullptr) return out << "entry " << entry.index;
  return out << "the comparison of category " << entry.comparison->category << " at age " << entry.comparison->age
             << " in year " << entry.year;
}

std::ostream& operator<<(std::ostream& out, const Likelihood::Unprotected& text) {
  return out << "The " << text.kind << " likelihood cannot score " << text.entry << ": " << text.quantity << " ("
             << text.value << ") must be above 0 to enter a logarithm or a divisor, and a delta of " << text.delta
             << " cannot keep it there. Give the observation a delta above 0";
}

std::ostream& operator<<(std::ostream& out, const Likelihood::OutOfLogGamma& text) {
  out << "The " << text.kind << " likelihood cannot score " << text.entry << ": " << text.quantity << " (" << text.value
      << ") must be above 0 to enter the log-gamma function. Check its ";
  // observed is optional: the initial score passes null, and the message then cites only the error
  // value.
  if (text.observed != nullptr) out << "observed value (" << text.observed->value() << ") and ";
  return out << "error value (" << text.error_value.value() << ")";
}

std::ostream& operator<<(std::ostream& out, const Likelihood::Undrawable& text) {
  return out << "The " << text.kind << " likelihood cannot simulate " << text.entry << ": " << text.quantity << " ("
             << text.value << ") is not finite, so no value can be drawn from it";
}

std::ostream& operator<<(std::ostream& out, const Likelihood::NoValueAboveZero& text) {
  return out << "The " << text.kind << " likelihood cannot simulate " << text.entry << ": " << text.quantity << " ("
             << text.value << ") is not above 0, so no value is drawn, and the observation's delta, which stands "
             << "for the value then, is 0, a value the observation does not hold. Give the observation a delta "
             << "above 0";
}

// The limit is printed as a double, the same form SimulatedTrials compares against.
std::ostream& operator<<(std::ostream& out, const Likelihood::TooManyTrials& text) {
  return out << "The " << text.kind << " likelihood cannot simulate " << text.entry << ": the sample size N ("
             << text.sample_size << ") must be a number no larger than "
             << static_cast<double>(utilities::RandomNumberGenerator::kMaxTrials)
             << ", the most trials a simulated draw takes";
}

}  // namespace korvel
