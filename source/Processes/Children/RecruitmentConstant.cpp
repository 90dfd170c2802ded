/*
 * Adds a fixed number of recruits, r0, at one age to each listed category every time the process
 * runs, whatever the stock. Validation copies the proportions into a map by category label, which
 * is what estimates write, checks that their sum is not 0, and rescales them to sum to 1 when
 * needed. Build keeps pointers to those map entries in category order. Execution then shares r0 by
 * each entry over their current total. Validation runs before build, so the pointers point at
 * checked values.
 */
#include "Processes/Children/RecruitmentConstant.h"

#include "Categories/Categories.h"
#include "Model/Model.h"
#include "ObjectsFinder/ObjectsFinder.h"
#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace processes {

// The rule holds while the proportions' sum lies outside the closed range [0, 0], that is, while
// it is not 0.
RecruitmentConstant::RecruitmentConstant()
    : proportions_sum_not_zero_("proportions", base::Range::Closed(0.0, 0.0, ""), base::Rule::Side::kOutside, [] {
        return std::string(": proportions sum to 0.0, so they cannot be scaled to sum to 1.0");
      }) {
  parameters_.Bind<std::string>("categories", &category_labels_, "The categories the recruits enter",
                                parameterlist::Presence::kRequired);
  parameters_.Bind<adouble>("proportions", &proportions_,
                            "The share of the recruits that enters each category, one per category, rescaled to sum to "
                            "1 (with a warning); equal shares when not given",
                            parameterlist::Presence::kOptional);
  parameters_.Bind<unsigned>("age", &age_, "The age at which the recruits enter, from min_age to max_age");
  parameters_.Bind<adouble>("r0", &r0_,
                            "The number of recruits added each time the process runs, whatever the stock, shared among "
                            "the categories by proportions");

  RegisterAsEstimable("r0", &r0_);
  // Each run shares the recruits by the proportions over their total: one below 0 would recruit fewer fish than
  // none into its category, and make another's share more than all the recruits.
  RegisterAsEstimable("proportions", &proportions_by_category_, base::Range::AtLeast(0.0, "cannot be less than 0.0"));
  RegisterRule(&proportions_sum_not_zero_);
}

void RecruitmentConstant::DoValidate() {
  // FirstInvalid returns the first unknown label, or null when every label is known.
  if (const std::string* invalid = Categories::Instance()->FirstInvalid(category_labels_))
    LOG_FATAL_P("categories") << ObjectsFinder::NamesNo("category", *invalid, Categories::Instance()->category_names());

  const std::shared_ptr<Model>& model = Model::Instance();
  if (age_ < model->min_age()) {
    LOG_FATAL_P("age") << " (" << age_ << ") cannot be less than the model's min_age (" << model->min_age() << ")";
  }
  if (age_ > model->max_age()) {
    LOG_FATAL_P("age") << " (" << age_ << ") cannot be greater than the model's max_age (" << model->max_age() << ")";
  }

  const std::size_t category_count = category_labels_.size();
  // Equal weights; each run divides them by their total, so the recruits are still shared equally.
  if (proportions_.empty()) {
    for (const std::string& label : category_labels_)
      proportions_by_category_[label] = static_cast<double>(category_count);
    // The rule is given the map entries on this path too, before the early return skips the checks
    // below.
    SetRuleValues();
    return;
  }

  // Proportions pair with categories by position, so the two counts must agree.
  if (proportions_.size() != category_count) {
    LOG_FATAL_P("proportions")
        << ": Number of proportions provided is not the same as the number of categories provided. Expected: "
        << category_count << " but got " << proportions_.size();
  }

  for (std::size_t i = 0; i < category_count; ++i) {
    if (const std::string* refusal = RangeRefusal("proportions", proportions_[i].value()))
      LOG_FATAL_P("proportions") << ": proportion " << proportions_[i].value() << " of the category "
                                 << category_labels_[i] << " " << *refusal;
    // The map, keyed by label, holds the values estimates change; proportions_ keeps the given
    // list.
    proportions_by_category_[category_labels_[i]] = proportions_[i];
  }
  // The rule's values are set before it is checked, so Holds reads these proportions.
  SetRuleValues();
  // Scaling divides by the sum.
  if (!proportions_sum_not_zero_.Holds()) LOG_FATAL() << proportions_sum_not_zero_.Statement();
  adouble total = 0.0;
  for (const adouble& proportion : proportions_) total += proportion;
  const double difference = total.value() - 1.0;
  // A sum within 1e-15 of 1 is left alone; otherwise, for example, 0.3 and 0.3 sum to 0.6 and
  // become 0.5 and 0.5, with the map updated to match.
  if (!(difference > -1e-15 && difference < 1e-15)) {
    LOG_WARNING() << parameters_.location("proportions") << ": proportion does not sum to 1.0. Proportion sums to "
                  << total.value() << ". Auto-scaling proportions to sum to 1.0";
    for (adouble& proportion : proportions_) proportion = proportion / total;
    for (std::size_t i = 0; i < category_count; ++i) proportions_by_category_[category_labels_[i]] = proportions_[i];
  }
}

// Each map entry joins the rule with a weight of 1, so the rule judges their plain sum, read by
// label in category order.
void RecruitmentConstant::SetRuleValues() {
  proportions_sum_not_zero_.ClearValues();
  for (const std::string& label : category_labels_)
    proportions_sum_not_zero_.AddValue(proportions_by_category_[label], 1.0);
}

void RecruitmentConstant::DoBuild() {
  partition_ =
      std::make_shared<partition::accessors::CategoriesWithAge>(category_labels_, age_, parameters_.location("age"));
  Changes(category_labels_, age_);
  category_proportions_.clear();
  // Pointers into the map let each execution read proportions an estimate has changed since the
  // build, with no label lookup per run.
  for (const std::string& label : category_labels_) category_proportions_.push_back(&proportions_by_category_[label]);
}

void RecruitmentConstant::DoExecute() {
  partition::accessors::CategoriesWithAge::iterator first = partition_->begin();
  partition::accessors::CategoriesWithAge::iterator last = partition_->end();
  // A year in which the categories do not exist lists no entries and recruits nothing.
  const std::size_t entry_count = last - first;
  if (entry_count == 0) return;
  // Every category exists in the same years, so a year lists either all of the labels, in order, or none.
  if (entry_count != category_proportions_.size()) {
    LOG_CODE_ERROR() << "The year " << Model::Instance()->current_year() << " lists " << entry_count << " of the "
                     << category_proportions_.size() << " categories of " << label_;
  }

  // The shares are divided by their total at run time, so they still sum to 1 after estimates
  // change the entries.
  adouble total = *category_proportions_[0];
  for (std::size_t k = 1; k < entry_count; ++k) total += *category_proportions_[k];
  // Example: r0 1000 with entries 2 and 3 adds 400 and 600; first[k].second points at category k's
  // number at age_.
  for (std::size_t k = 0; k < entry_count; ++k) *first[k].second += (*category_proportions_[k] / total) * r0_;
}

}  // namespace processes
}  // namespace korvel
