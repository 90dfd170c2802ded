/*
 * Moves, each time it runs, a share of the fish at each age from each "from" category to the "to"
 * category paired with it: the category's proportion times the selectivity at that age. Validation
 * expands short-hand labels, checks the pairing rules and files each proportion under its "from"
 * label. The build sizes one row of shares per category and points at each label's estimable
 * proportion. Verification ends the run if a share exceeds 1 at the starting values. The rows are
 * filled at the first execution after a build or reset and reused until the next reset.
 */
#include "Processes/Children/MaturationRate.h"

#include "Categories/Categories.h"
#include "Partition/Partition.h"
#include "Processes/Shares.h"
#include "Selectivities/Selectivity.h"
#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace processes {

MaturationRate::MaturationRate() {
  LOG_TRACE();
  parameters_.Bind<std::string>("from", &from_,
                                "The categories the fish mature from, each paired in order with one of to (short-hand "
                                "such as stage=immature allowed)",
                                parameterlist::Presence::kRequired);
  parameters_.Bind<std::string>(
      "to", &to_, "The categories the fish mature into, one for each of from, with the same ages (short-hand allowed)",
      parameterlist::Presence::kRequired);
  parameters_.Bind<adouble>("proportions", &proportions_,
                            "For each from category, the proportion (0 to 1) of its fish that matures at each age in "
                            "each time step that runs the process, times the selectivity at the age; a share above 1 "
                            "at any age is refused, and a fit whose search tried such shares says how many it refused "
                            "and whether its best point stands at a share of 1",
                            parameterlist::Presence::kRequired);
  parameters_.Bind<std::string>("selectivities", &selectivity_labels_,
                                "One selectivity per from category, or one for all, scaling the proportions by age",
                                parameterlist::Presence::kRequired);

  RegisterAsEstimable("proportions", &proportions_by_category_,
                      base::Range::Closed(0.0, 1.0, "must be between 0.0 and 1.0 (inclusive)"));
}

void MaturationRate::DoValidate() {
  LOG_TRACE();
  const std::shared_ptr<Categories>& categories = Categories::Instance();
  // The labels are expanded first because every check below counts or looks up the expanded
  // labels, not the short-hand.
  from_ = categories->ExpandCategoryLabels(parameters_.Get("from")->values(), *parameters_.Get("from"));
  to_ = categories->ExpandCategoryLabels(parameters_.Get("to")->values(), *parameters_.Get("to"));
  RepeatSingleSelectivity();
  CheckCategoriesExist();
  CheckSameCount();
  // Each "from" category has one proportion: named twice, its second proportion would replace its first, and its
  // fish would mature twice over.
  Categories::RefuseRepeats(from_, *parameters_.Get("from"));

  if (proportions_.size() != from_.size()) {
    LOG_FATAL_P("proportions") << ": Number of proportions provided does not match the number of 'to' categories "
                               << "provided. Expected " << to_.size() << " but got " << proportions_.size();
  }
  // With one "from" category, the first selectivity serves it.
  if (selectivity_labels_.size() != from_.size() && from_.size() != 1) {
    LOG_FATAL_P("selectivities") << ": Number of selectivities provided does not match the number of proportions "
                                 << "provided. Expected " << proportions_.size() << " but got "
                                 << selectivity_labels_.size();
  }
  CheckSameAgeRanges();
  // Each starting proportion is checked against the same 0 to 1 range the estimable carries, so a
  // value outside it stops the run at validation.
  for (const adouble& proportion : proportions_) {
    if (const std::string* refusal = RangeRefusal("proportions", proportion.value()))
      LOG_FATAL_P("proportions") << ": proportion " << proportion.value() << " " << *refusal;
  }
  // Keyed by label, so an estimate of a category's proportion lands in the entry that the build
  // later points at.
  for (std::size_t i = 0; i < from_.size(); ++i) proportions_by_category_[from_[i]] = proportions_[i];
}

void MaturationRate::DoBuild() {
  CategoryTransfer::DoBuild();
  for (const std::shared_ptr<Selectivity>& selectivity : selectivities_) selectivity->AddCachingUser(*this);

  // Cleared first so that a second build replaces the rows rather than adding a second set.
  category_proportions_.clear();
  proportions_at_age_.clear();
  for (const std::string& label : from_) {
    category_proportions_.push_back(&proportions_by_category_[label]);
    // Each row has one slot per age position of its category, the positions the Transfer walk
    // visits.
    proportions_at_age_.emplace_back(Partition::Instance().category(label).data_.size());
  }
  // Forces the next execution to fill the rows, using the selectivities as they then stand.
  proportions_at_age_filled_ = false;
}

void MaturationRate::DoVerify() {
  for (std::size_t b = 0; b < from_.size(); ++b) {
    const partition::Category& record = Partition::Instance().category(from_[b]);
    // Each "from" category is checked with its own selectivity and partition record, before any
    // execution has moved fish.
    const MostSelected most = MostSelectedAge(*selectivities_[b], record);
    const Shares shares("proportion", *category_proportions_[b], *selectivities_[b], record, most);
    if (shares.AboveOne()) LOG_FATAL_P("selectivities") << ": " << shares.Words();
  }
}

void MaturationRate::DoExecute() {
  // Filled here rather than at reset: the selectivities reset after the processes, and so hold their new values
  // only from the first execution on. Estimates may have moved them since the last fill.
  if (!proportions_at_age_filled_) {
    std::size_t b = 0;
    for (partition::Category* category : from_partition_) {
      std::vector<adouble>& row = proportions_at_age_[b];
      unsigned age = category->min_age_;
      for (std::size_t i = 0; i < row.size(); ++i, ++age)
        row[i] = *category_proportions_[b] * selectivities_[b]->GetResult(age);
      Shares("proportion", *category_proportions_[b], *selectivities_[b], *category,
             MostSelectedAge(*selectivities_[b], *category))
          .RefuseAboveOne(share_limit_);
      ++b;
    }
    // With no "from" categories the flag stays false, so the fill is tried again at the next
    // execution.
    proportions_at_age_filled_ = b > 0;
  }

  // N x proportion at age, written straight into the kept amount: one operation, and the same value as the
  // product the other way round.
  Transfer([this](std::size_t b, std::size_t i, unsigned, const adouble& from_number, adouble& amount) {
    // Example: 200 fish at a share of 0.15 move 30 fish.
    amount = from_number * proportions_at_age_[b][i];
  });
}

}  // namespace processes
}  // namespace korvel
