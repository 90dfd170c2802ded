#include "Likelihoods/Children/Multinomial.h"

#include <cmath>

#include "Utilities/Logging/Logging.h"
#include "Utilities/RandomNumberGenerator.h"

namespace korvel {
namespace likelihoods {
namespace {

// The remembered key of a group walk starts as the empty text.
const std::string kNoKey;

}  // namespace

adouble Multinomial::AdjustErrorValue(const adouble& process_error, const adouble& error_value) {
  return SampleSizeInSeries(process_error, error_value);
}

void Multinomial::ScoreEntry(const adouble& expected, const adouble& observed, const adouble& error_value,
                             const adouble& process_error, const adouble& delta, const EntryName& entry,
                             adouble& score) {
  const double count = SampleSizeInSeries(process_error.value(), error_value.value()) * observed.value();
  const double gamma_argument = count + 1.0;
  if (!(gamma_argument > 0.0))
    LOG_FATAL() << location() << ": "
                << OutOfLogGamma{"multinomial", entry, "N x observed + 1", gamma_argument, &observed, error_value};
  const double log_gamma = LnGamma(gamma_argument);
  // A count of 0 adds 0 x ln(expected), which is 0 whatever the expected value; skipping it keeps a delta of 0
  // and an expected value of 0 from making 0 x infinity.
  if (count == 0.0) {
    score = log_gamma;
    return;
  }
  const adouble protected_expected = DeltaProtected(expected, delta);
  // Tested on the plain value: one that fails makes the score not finite (see Unprotected).
  if (!(protected_expected.value() > 0.0))
    LOG_FATAL() << location() << ": "
                << Unprotected{"multinomial", entry, "the expected value", expected.value(), delta.value()};
  score = log_gamma - count * log(protected_expected);
}

double Multinomial::GroupTerm(const adouble& process_error, const adouble& error_value, const EntryName& entry) {
  const double gamma_argument = SampleSizeInSeries(process_error.value(), error_value.value()) + 1.0;
  if (!(gamma_argument > 0.0))
    LOG_FATAL() << location() << ": "
                << OutOfLogGamma{"multinomial", entry, "N + 1", gamma_argument, nullptr, error_value};
  return -LnGamma(gamma_argument);
}

adouble Multinomial::GetInitialScore(const std::vector<std::string>& keys, const std::vector<adouble>& process_errors,
                                     const std::vector<adouble>& error_values) {
  const std::size_t count = keys.size();
  CheckEntries(count, {process_errors.size(), error_values.size()});
  double score = 0.0;
  const std::string* group = &kNoKey;
  EntryName entry;
  for (entry.index = 0; entry.index < count; ++entry.index) {
    const std::size_t i = entry.index;
    if (keys[i] == *group) continue;
    group = &keys[i];
    score = score + GroupTerm(process_errors[i], error_values[i], entry);
  }
  return score;
}

adouble Multinomial::GetInitialScore(const Comparisons& comparisons) {
  if (comparisons.size() > 1)
    LOG_CODE_ERROR() << "the multinomial likelihood scores the comparisons of one year, but was handed those of "
                     << comparisons.size() << " years";
  double score = 0.0;
  if (comparisons.empty()) return score;
  const std::string* group = &kNoKey;
  EntryName entry;
  entry.year = comparisons.begin()->first;
  for (const observations::Comparison& comparison : comparisons.begin()->second) {
    if (comparison.category == *group) continue;
    group = &comparison.category;
    entry.comparison = &comparison;
    score = score + GroupTerm(comparison.process_error, comparison.error_value, entry);
  }
  return score;
}

void Multinomial::SimulateObserved(const std::vector<std::string>& keys, std::vector<adouble>& observed,
                                   const std::vector<adouble>& expected, const std::vector<adouble>& error_values,
                                   const std::vector<adouble>& process_errors, const adouble&) {
  const std::size_t count = expected.size();
  // The draws land in observed in place, so it must have exactly one entry per expected value.
  if (observed.size() != count)
    LOG_CODE_ERROR() << "the list of observed values holds " << observed.size() << " entries where the " << count
                     << " expected values need one each";
  CheckEntries(count, {keys.size(), error_values.size(), process_errors.size()});
  EntryName entry;
  for (entry.index = 0; entry.index < count; ++entry.index) {
    const std::size_t i = entry.index;
    observed[i] = 0.0;
    RequireDrawable(KORVEL_ORIGIN(), "multinomial", entry, "the expected value", expected[i].value());
  }

  utilities::RandomNumberGenerator& generator = utilities::RandomNumberGenerator::Instance();
  const std::string* group = &kNoKey;
  for (entry.index = 0; entry.index < count; ++entry.index) {
    const std::size_t j = entry.index;
    if (keys[j] == *group) continue;
    group = &keys[j];
    // The expected values are the cells' probabilities as they stand: what they leave of 1 falls in no cell, and a
    // cell beyond a running total of 1 gets nothing.
    utilities::RandomNumberGenerator::Multinomial draw(
        generator,
        SimulatedTrials(KORVEL_ORIGIN(), "multinomial", entry,
                        AdjustErrorValue(process_errors[j], error_values[j]).value()),
        1.0);
    for (std::size_t t = 0; t < count; ++t) {
      if (keys[t] == *group) observed[t] = observed[t].value() + static_cast<double>(draw.Next(expected[t].value()));
    }
  }

  for (entry.index = 0; entry.index < count; ++entry.index) {
    const std::size_t i = entry.index;
    const std::int64_t trials = SimulatedTrials(KORVEL_ORIGIN(), "multinomial", entry,
                                                AdjustErrorValue(process_errors[i], error_values[i]).value());
    // No draws means nothing to scale; 1 / 0 would turn the 0 into NaN.
    if (trials > 0) observed[i] = observed[i].value() * (1.0 / static_cast<double>(trials));
  }
}

void Multinomial::SimulateObserved(Comparisons& comparisons) {
  utilities::RandomNumberGenerator& generator = utilities::RandomNumberGenerator::Instance();
  for (auto& year_comparisons : comparisons) {
    LOG_INFO() << "Simulating values for year: " << year_comparisons.first;
    SimulateYear(generator, year_comparisons.first, year_comparisons.second);
  }
}

void Multinomial::SimulateYear(utilities::RandomNumberGenerator& generator, unsigned year,
                               std::vector<observations::Comparison>& cells) {
  if (cells.empty()) return;
  EntryName entry;
  entry.year = year;
  // The year's cells, every category collection together, are one composition: the expected proportions sum to 1
  // over all of them, and the score reads the observed ones as counts of one sample of N fish. So one sample of
  // ceil(N) fish is drawn over every cell, N from the year's first comparison, as in its score's first -ln N! term.
  entry.comparison = &cells.front();
  const std::int64_t trials =
      SimulatedTrials(KORVEL_ORIGIN(), "multinomial", entry,
                      AdjustErrorValue(cells.front().process_error, cells.front().error_value).value());
  double total = 0.0;
  std::size_t last = cells.size();
  for (std::size_t j = 0; j < cells.size(); ++j) {
    entry.comparison = &cells[j];
    const double weight = cells[j].expected.value();
    RequireDrawable(KORVEL_ORIGIN(), "multinomial", entry, "the expected value", weight);
    if (weight > 0.0) {
      total += weight;
      last = j;
    }
  }
  // Where the model expects no fish at all, the score reads every cell through the delta alike: the sample falls
  // evenly over the cells. Without a delta that cannot be scored, and a composition of zeros cannot be read back.
  const bool evenly = total == 0.0;
  if (evenly) {
    if (!(cells.front().delta.value() > 0.0))
      LOG_FATAL() << location() << ": The multinomial likelihood cannot simulate the year " << year
                  << ": every expected proportion of the year is 0, and with a delta of 0 no composition drawn then "
                     "can be scored. Give the observation a delta above 0";
    total = static_cast<double>(cells.size());
    last = cells.size() - 1;
  }

  utilities::RandomNumberGenerator::Multinomial draw(generator, trials, total);
  for (std::size_t j = 0; j < cells.size(); ++j) {
    const double weight = evenly ? 1.0 : cells[j].expected.value();
    // The last cell that can hold fish takes all that are left, so the counts sum to exactly ceil(N).
    const std::int64_t fish = j == last ? draw.Rest() : draw.Next(weight);
    cells[j].observed = trials > 0 ? static_cast<double>(fish) / static_cast<double>(trials) : 0.0;
  }
}

}  // namespace likelihoods
}  // namespace korvel
