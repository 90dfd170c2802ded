#include "Likelihoods/Likelihood.h"

#include <cmath>

#include "Utilities/Logging/Logging.h"
#include "Utilities/RandomNumberGenerator.h"

namespace korvel {

void Likelihood::TakeLocationOf(const base::Object& owner) {
  label_ = owner.label();
  parameters_.set_defining_file_name(owner.parameters().defining_file_name());
  parameters_.set_defining_line_number(owner.parameters().defining_line_number());
}

adouble Likelihood::GetInitialScore(const std::vector<std::string>&, const std::vector<adouble>&,
                                    const std::vector<adouble>&) {
  return 0.0;
}

void Likelihood::SimulateObserved(Comparisons&) {}

adouble Likelihood::GetInitialScore(const Comparisons&) { return 0.0; }

void Likelihood::GetScores(Comparisons&) {}

double Likelihood::LnGamma(double x) {
  static const double kCoefficients[] = {76.18009172947146,  -86.50532032941678,   24.01409824083091,
                                         -1.231739572450155, 0.001208650973866179, -5.395239384953e-6};
  double tmp = x + 5.5;
  tmp = tmp - (x + 0.5) * std::log(tmp);
  double ser = 1.000000000190015;
  double y = x;
  for (double coefficient : kCoefficients) {
    y = y + 1.0;
    ser = ser + coefficient / y;
  }
  return std::log(2.5066282746310007 * ser / x) - tmp;
}

void Likelihood::CheckEntries(std::size_t count, std::initializer_list<std::size_t> sizes) {
  for (std::size_t size : sizes) {
    if (size < count)
      LOG_CODE_ERROR() << "a list handed to the likelihood holds " << size << " entries where " << count
                       << " are needed";
  }
}

bool Likelihood::FirstOfItsCategory(const std::vector<observations::Comparison>& year_comparisons, std::size_t index) {
  const std::string& category = year_comparisons[index].category;
  for (std::size_t j = 0; j < index; ++j) {
    if (year_comparisons[j].category == category) return false;
  }
  return true;
}

void Likelihood::ScaleToCategoryTotals(std::vector<observations::Comparison>& year_comparisons) {
  // Each category is handled at its first comparison.
  const std::size_t count = year_comparisons.size();
  for (std::size_t first = 0; first < count; ++first) {
    if (!FirstOfItsCategory(year_comparisons, first)) continue;
    const std::string& category = year_comparisons[first].category;

    double total = 0.0;
    for (std::size_t j = first; j < count; ++j) {
      if (year_comparisons[j].category == category) total += year_comparisons[j].observed.value();
    }
    if (total == 0.0) continue;
    for (std::size_t j = first; j < count; ++j) {
      if (year_comparisons[j].category == category)
        year_comparisons[j].observed = year_comparisons[j].observed.value() / total;
    }
  }
}

void Likelihood::RequireDrawable(utilities::logging::Origin origin, const char* kind, const EntryName& entry,
                                 const char* quantity, double value) const {
  if (!std::isfinite(value)) LOG_FATAL_FOR(origin) << location() << ": " << Undrawable{kind, entry, quantity, value};
}

std::int64_t Likelihood::SimulatedTrials(utilities::logging::Origin origin, const char* kind, const EntryName& entry,
                                         double sample_size) const {
  const double trials = std::ceil(sample_size);
  if (std::isnan(trials) || trials > static_cast<double>(utilities::RandomNumberGenerator::kMaxTrials))
    LOG_FATAL_FOR(origin) << location() << ": " << TooManyTrials{kind, entry, sample_size};
  return trials > 0.0 ? static_cast<std::int64_t>(trials) : 0;
}

std::ostream& operator<<(std::ostream& out, const Likelihood::EntryName& entry) {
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
  if (text.observed != nullptr) out << "observed value (" << text.observed->value() << ") and ";
  return out << "error value (" << text.error_value.value() << ")";
}

std::ostream& operator<<(std::ostream& out, const Likelihood::Undrawable& text) {
  return out << "The " << text.kind << " likelihood cannot simulate " << text.entry << ": " << text.quantity << " ("
             << text.value << ") is not finite, so no value can be drawn from it";
}

std::ostream& operator<<(std::ostream& out, const Likelihood::TooManyTrials& text) {
  return out << "The " << text.kind << " likelihood cannot simulate " << text.entry << ": the sample size N ("
             << text.sample_size << ") must be a number no larger than "
             << static_cast<double>(utilities::RandomNumberGenerator::kMaxTrials)
             << ", the most trials a simulated draw takes";
}

}  // namespace korvel
