#include "Likelihoods/Likelihood.h"

#include <cmath>
#include <sstream>

#include "Utilities/Logging/Logging.h"
#include "Utilities/RandomNumberGenerator.h"

namespace korvel {

adouble Likelihood::GetInitialScore(const std::vector<std::string>&, const std::vector<adouble>&,
                                    const std::vector<adouble>&) {
  return 0.0;
}

void Likelihood::SimulateObserved(Comparisons&) {}

adouble Likelihood::GetInitialScore(const Comparisons&) { return 0.0; }

void Likelihood::GetScores(Comparisons&) {}

void Likelihood::ScoreEach(std::vector<adouble>& scores, const std::vector<adouble>& expected,
                           const std::vector<adouble>& observed, const std::vector<adouble>& error_values,
                           const std::vector<adouble>& process_errors, const adouble& delta) {
  const std::size_t count = expected.size();
  CheckEntries(count, {observed.size(), error_values.size(), process_errors.size()});
  scores.reserve(scores.size() + count);
  EntryName entry;
  for (entry.index = 0; entry.index < count; ++entry.index) {
    const std::size_t i = entry.index;
    scores.push_back(ScoreEntry(expected[i], observed[i], error_values[i], process_errors[i], delta, entry));
  }
}

void Likelihood::ScoreEachComparison(Comparisons& comparisons) {
  EntryName entry;
  for (auto& year_comparisons : comparisons) {
    entry.year = year_comparisons.first;
    for (observations::Comparison& comparison : year_comparisons.second) {
      entry.comparison = &comparison;
      comparison.score = ScoreEntry(comparison.expected, comparison.observed, comparison.error_value,
                                    comparison.process_error, comparison.delta, entry);
    }
  }
}

adouble Likelihood::DeltaProtected(const adouble& x, const adouble& delta) {
  if (x.value() - delta.value() >= 0.0) return x;
  // The formula's limit for a delta of 0; computing it would put 0 * infinity into the derivatives.
  if (delta.value() == 0.0) return 0.0;
  return delta / (2.0 - x / delta);
}

adouble Likelihood::PositiveOrProtected(const adouble& x, const adouble& delta) {
  return x.value() > 0.0 ? x : DeltaProtected(x, delta);
}

adouble Likelihood::LnGamma(const adouble& x) {
  static const double kCoefficients[] = {76.18009172947146,  -86.50532032941678,   24.01409824083091,
                                         -1.231739572450155, 0.001208650973866179, -5.395239384953e-6};
  adouble tmp = x + 5.5;
  tmp = tmp - (x + 0.5) * log(tmp);
  adouble ser = 1.000000000190015;
  adouble y = x;
  for (double coefficient : kCoefficients) {
    y = y + 1.0;
    ser = ser + coefficient / y;
  }
  return log(2.5066282746310007 * ser / x) - tmp;
}

adouble Likelihood::CvInQuadrature(const adouble& process_error, const adouble& error_value) {
  if (process_error.value() > 0.0) return sqrt(error_value * error_value + process_error * process_error);
  return error_value;
}

adouble Likelihood::SampleSizeInSeries(const adouble& process_error, const adouble& error_value) {
  if (error_value.value() > 0.0 && process_error.value() > 0.0) return 1.0 / (1.0 / error_value + 1.0 / process_error);
  return error_value;
}

void Likelihood::CheckEntries(std::size_t count, std::initializer_list<std::size_t> sizes) {
  for (std::size_t size : sizes) {
    if (size < count)
      LOG_CODE_ERROR() << "a list handed to the likelihood holds " << size << " entries where " << count
                       << " are needed";
  }
}

std::size_t Likelihood::FirstNegative(const std::vector<adouble>& error_values, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    if (error_values[i].value() < 0.0) return i;
  }
  return count;
}

void Likelihood::DrawBinomialCounts(std::vector<adouble>& observed, const std::vector<adouble>& expected,
                                    const std::vector<adouble>& error_values,
                                    const std::vector<adouble>& process_errors) {
  utilities::RandomNumberGenerator& generator = utilities::RandomNumberGenerator::Instance();
  const std::size_t count = expected.size();
  observed.clear();
  observed.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const double trials = AdjustErrorValue(process_errors[i], error_values[i]).value();
    const double probability = expected[i].value();
    observed.push_back(probability <= 0.0 || trials <= 0.0 ? 0.0 : generator.binomial(probability, trials));
  }
}

void Likelihood::DrawBinomialProportions(std::vector<observations::Comparison>& year_comparisons) {
  utilities::RandomNumberGenerator& generator = utilities::RandomNumberGenerator::Instance();
  for (observations::Comparison& comparison : year_comparisons) {
    const double trials = std::ceil(AdjustErrorValue(comparison.process_error, comparison.error_value).value());
    const double probability = comparison.expected.value();
    comparison.observed = probability <= 0.0 || trials <= 0.0 ? 0.0 : generator.binomial(probability, trials) / trials;
  }
}

void Likelihood::ScaleToCategoryTotals(std::vector<observations::Comparison>& year_comparisons) {
  // Each category is handled at its first comparison; pairwise scans keep this free of allocation.
  const std::size_t count = year_comparisons.size();
  for (std::size_t first = 0; first < count; ++first) {
    const std::string& category = year_comparisons[first].category;
    bool seen_before = false;
    for (std::size_t j = 0; j < first && !seen_before; ++j) seen_before = year_comparisons[j].category == category;
    if (seen_before) continue;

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

std::string Likelihood::Describe(const EntryName& entry) {
  std::ostringstream text;
  if (entry.comparison == nullptr) {
    text << "entry " << entry.index;
  } else {
    text << "the comparison of category " << entry.comparison->category << " at age " << entry.comparison->age
         << " in year " << entry.year;
  }
  return text.str();
}

std::string Likelihood::NotProtectedText(const char* kind, const EntryName& entry, const char* quantity,
                                         const adouble& value, const adouble& delta) {
  std::ostringstream text;
  text << "The " << kind << " likelihood cannot score " << Describe(entry) << ": " << quantity << " (" << value.value()
       << ") must be above 0 to enter a logarithm or a divisor, and a delta of " << delta.value()
       << " cannot keep it there. Give the observation a delta above 0";
  return text.str();
}

std::string Likelihood::LogGammaText(const char* kind, const EntryName& entry, const char* quantity,
                                     const adouble& value, const adouble* observed, const adouble& error_value) {
  std::ostringstream text;
  text << "The " << kind << " likelihood cannot score " << Describe(entry) << ": " << quantity << " (" << value.value()
       << ") must be above 0 to enter the log-gamma function. Check its ";
  if (observed != nullptr) text << "observed value (" << observed->value() << ") and ";
  text << "error value (" << error_value.value() << ")";
  return text.str();
}

}  // namespace korvel
