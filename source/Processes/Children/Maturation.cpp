/*
 * Moves a fixed number of fish at each age, not a proportion of them, from each "from" category to
 * the "to" category paired with it. Validation runs the shared category checks and files each rate
 * under its year in rates_by_year_. The build points every model year at the map entry it uses, so
 * an execution reads only one pointer. Each execution then caps the amount at each age at the fish
 * that age holds, and the shared walk moves it.
 */
#include "Processes/Children/Maturation.h"

#include "Model/Model.h"
#include "Selectivities/Selectivity.h"
#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace processes {

Maturation::Maturation() : model_(Model::Instance()) {
  parameters_.Bind<std::string>("from", &from_,
                                "The categories the fish mature from, each paired in order with one of to",
                                parameterlist::Presence::kRequired);
  parameters_.Bind<std::string>("to", &to_,
                                "The categories the fish mature into, one for each of from, with the same ages",
                                parameterlist::Presence::kRequired);
  parameters_.Bind<std::string>("selectivities", &selectivity_labels_,
                                "One selectivity per from category, or one for all, scaling the rate by age",
                                parameterlist::Presence::kRequired);
  parameters_.Bind<unsigned>(
      "years", &years_,
      "The years of the rates, one per rate; a year not listed takes the rate of the latest year listed",
      parameterlist::Presence::kRequired);
  parameters_.Bind<adouble>("rates", &rates_,
                            "For each of the years, the number of fish (not a proportion) that matures at each age: "
                            "rate x the selectivity at the age, at most the fish of that age",
                            parameterlist::Presence::kRequired);

  // Estimates write into the map's entries, and the index built later holds pointers to them;
  // those pointers stay valid because inserting into a std::map does not move the entries already
  // in it.
  RegisterAsEstimable("rates", &rates_by_year_);
}

void Maturation::DoValidate() {
  RepeatSingleSelectivity();
  CheckCategoriesExist();
  CheckSameCount();
  CheckEachPairOnce();
  CheckSameAgeRanges();
  if (rates_.size() != years_.size()) {
    LOG_FATAL_P("rates") << " number (" << rates_.size() << ") does not match the number of years (" << years_.size()
                         << ") provided";
  }
  // A year listed twice keeps the rate given last, because each assignment replaces the entry.
  for (std::size_t i = 0; i < years_.size(); ++i) rates_by_year_[years_[i]] = rates_[i];

  if (selectivity_labels_.size() != from_.size()) {
    LOG_FATAL_P("selectivities") << ": Number of selectivities provided does not match the number of 'from' "
                                 << "categories provided. Expected " << from_.size() << " but got "
                                 << selectivity_labels_.size();
  }
}

void Maturation::DoBuild() {
  CategoryTransfer::DoBuild();

  // Validation leaves at least one rate: "years" and "rates" are required and of equal length.
  rate_of_greatest_year_ = &rates_by_year_.rbegin()->second;
  // Every slot starts null and is then filled, so the index has exactly one entry per model year.
  rate_by_year_index_.assign(model_->years().size(), nullptr);
  IndexRatesByYear();
}

void Maturation::IndexRatesByYear() {
  for (std::size_t i = 0; i < rate_by_year_index_.size(); ++i) {
    auto found = rates_by_year_.find(model_->start_year() + static_cast<unsigned>(i));
    // The fallback is the greatest year, not the nearest earlier one: with rates for 2000 and
    // 2010, the year 2005 takes the 2010 rate.
    rate_by_year_index_[i] = found == rates_by_year_.end() ? rate_of_greatest_year_ : &found->second;
  }
}

void Maturation::DoExecute() {
  // The difference is unsigned, so a current year before the start year wraps to a large position.
  // Like a year past the index, it then uses the greatest year's rate.
  const unsigned position = model_->current_year() - model_->start_year();
  const adouble& rate =
      position < rate_by_year_index_.size() ? *rate_by_year_index_[position] : *rate_of_greatest_year_;

  Transfer([&](std::size_t b, std::size_t, unsigned age, const adouble& from_number, adouble& amount) {
    amount = rate;
    // Example: a rate of 100 at a selectivity of 0.5 gives 50; if that age holds only 30 fish, the
    // cap below moves 30.
    amount *= selectivities_[b]->GetResult(age);
    // The amount does not scale with the numbers, so it is held to the fish there are.
    if (amount > from_number) amount = from_number;
  });
}

}  // namespace processes
}  // namespace korvel
