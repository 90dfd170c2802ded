#include "Processes/Children/RecruitmentBevertonHolt.h"

#include <algorithm>
#include <sstream>

#include <boost/algorithm/string/join.hpp>

#include "Categories/Categories.h"
#include "DerivedQuantities/Manager.h"
#include "InitialisationPhases/Manager.h"
#include "Model/Model.h"
#include "ObjectsFinder/ObjectsFinder.h"
#include "TimeSteps/Manager.h"
#include "Utilities/Logging/Logging.h"
#include "Utilities/To.h"

namespace korvel {
namespace processes {

RecruitmentBevertonHolt::RecruitmentBevertonHolt()
    : proportions_sum_to_one_("proportions", base::Range::Open(-1e-15, 1e-15, ""), base::Rule::Side::kAt,
                              [this] {
                                double total = 0.0;
                                for (const adouble& proportion : proportions_) total += proportion.value();
                                std::ostringstream words;
                                // Digits enough that a sum just off 1 does not read as 1.
                                words << " sum total is " << utilities::DistinctTexts(total, 1.0).first
                                      << " when it should be 1.0";
                                return words.str();
                              }),
      standardised_ycs_not_all_zero_("ycs_values", base::Range::Closed(0.0, 0.0, ""), base::Rule::Side::kOutside, [] {
        return std::string(
            " the year class strengths of the standardise_ycs_years have a mean of 0, so they cannot be standardised "
            "to a mean of 1");
      }) {
  LOG_TRACE();
  parameters_.Bind<std::string>("categories", &category_labels_,
                                "The categories the recruits enter, one proportion each",
                                parameterlist::Presence::kRequired);
  parameters_.Bind<adouble>("r0", &r0_,
                            "The mean number of recruits a year at the unfished equilibrium B0: a year recruits r0 x "
                            "ycs x (SSB / B0) / (1 - b (1 - SSB / B0)), with b = (5 steepness - 1) / (4 steepness)");
  parameters_.Bind<adouble>(
      "proportions", &proportions_,
      "The share (0 to 1) of the recruits that enters each category, one per category, summing to 1",
      parameterlist::Presence::kRequired);
  parameters_.Bind<unsigned>("age", &age_,
                             "The age at which the recruits enter, from min_age to max_age; 0 means min_age", 1u);
  parameters_.Bind<adouble>("steepness", &steepness_,
                            "The share of r0 recruited (at a year class strength of 1) when the SSB is 20% of B0, 0.2 "
                            "to 1; at 1 recruitment does not depend on the SSB",
                            1.0);
  parameters_.Bind<std::string>("ssb", &ssb_label_,
                                "The label of the derived quantity that gives the spawning biomass (SSB); it must "
                                "record in the initialisation (initialisation_time_steps), where B0 is taken");
  parameters_.Bind<std::string>("b0", &b0_label_,
                                "The label of the initialisation phase at whose end the SSB is B0, one of the model's "
                                "initialisation_phases; the first phase when not given",
                                "");
  parameters_.Bind<unsigned>(
      "ssb_offset", &ssb_offset_,
      "How many years before the recruitment the SSB that gives it is recorded, counted one more when the SSB is "
      "recorded in the same or a later time step than the recruitment (the example's 2 takes the SSB of the year "
      "before); year class = recruitment year - ssb_offset");
  parameters_.Bind<adouble>("ycs_values", &ycs_values_,
                            "The year class strengths, one per model year from start_year to final_year, 0 or more: "
                            "each multiplies the recruitment of its year, after those of the standardise_ycs_years are "
                            "rescaled to a mean of 1; a projection year recruits at 1",
                            parameterlist::Presence::kRequired);
  parameters_.Bind<unsigned>("standardise_ycs_years", &standardise_ycs_,
                             "The year classes whose strengths are rescaled to a mean of 1 at the start of every run "
                             "of the model, every year class when not given (year class = recruitment year - "
                             "ssb_offset), ascending, from start_year - ssb_offset to final_year - ssb_offset",
                             parameterlist::Presence::kOptional);

  RegisterAsEstimable("r0", &r0_);
  // A steepness of 0 divides by zero, and below 0.2 recruitment falls as the stock grows.
  RegisterAsEstimable("steepness", &steepness_,
                      base::Range::Closed(0.2, 1.0, "must be between 0.2 and 1.0 (inclusive)"));
  // A share of the recruits below 0 or above 1 puts a number of fish below 0 in a category, though they sum to 1.
  RegisterAsEstimable("proportions", &proportions_, Estimable::kNotYears,
                      base::Range::Closed(0.0, 1.0, "must be between 0.0 and 1.0 (inclusive)"));
  RegisterAsEstimable("ycs_values", &ycs_values_, Estimable::kYears,
                      base::Range::AtLeast(0.0, "cannot be less than 0.0"));
  RegisterRule(&proportions_sum_to_one_);
  RegisterRule(&standardised_ycs_not_all_zero_);
}

void RecruitmentBevertonHolt::SetStandardisedYcsRuleValues() {
  // None of the strengths is below 0, so their mean is 0 only where their sum is.
  standardised_ycs_not_all_zero_.ClearValues();
  for (std::size_t i = 0; i < ycs_values_.size(); ++i) {
    const unsigned ycs_year = model_->start_year() + static_cast<unsigned>(i) - ssb_offset_;
    if (std::find(standardise_ycs_.begin(), standardise_ycs_.end(), ycs_year) != standardise_ycs_.end())
      standardised_ycs_not_all_zero_.AddValue(ycs_values_, i, 1.0);
  }
}

void RecruitmentBevertonHolt::DoValidate() {
  model_ = Model::Instance();
  if (age_ == 0) age_ = model_->min_age();

  if (const std::string* invalid = Categories::Instance()->FirstInvalid(category_labels_))
    LOG_FATAL_P("categories") << ObjectsFinder::NamesNo("category", *invalid, Categories::Instance()->category_names());
  if (age_ < model_->min_age()) {
    LOG_FATAL_P("age") << " (" << age_ << ") cannot be less than the model's min_age (" << model_->min_age() << ")";
  }
  if (age_ > model_->max_age()) {
    LOG_FATAL_P("age") << " (" << age_ << ") cannot be greater than the model's max_age (" << model_->max_age() << ")";
  }
  if (category_labels_.size() != proportions_.size()) {
    LOG_FATAL_P("categories") << " defined need 1 proportion defined per category. There are "
                              << category_labels_.size() << " categories and " << proportions_.size()
                              << " proportions defined.";
  }

  for (const adouble& proportion : proportions_) {
    if (const std::string* refusal = RangeRefusal("proportions", proportion.value()))
      LOG_FATAL_P("proportions") << ": proportion " << proportion.value() << " " << *refusal;
  }
  // The sum of the proportions, less 1; no rescaling takes place.
  proportions_sum_to_one_.ClearValues();
  for (std::size_t i = 0; i < proportions_.size(); ++i) proportions_sum_to_one_.AddValue(proportions_, i, 1.0);
  proportions_sum_to_one_.set_constant(-1.0);
  if (!proportions_sum_to_one_.Holds()) LOG_FATAL() << proportions_sum_to_one_.Statement();

  if (standardise_ycs_.empty()) {
    for (unsigned year = model_->start_year(); year <= model_->final_year(); ++year)
      standardise_ycs_.push_back(year - ssb_offset_);
  } else {
    for (std::size_t i = 0; i + 1 < standardise_ycs_.size(); ++i) {
      if (standardise_ycs_[i] >= standardise_ycs_[i + 1]) {
        LOG_FATAL_P("standardise_ycs_years") << " values must be in numeric ascending order. Value "
                                             << standardise_ycs_[i] << " is not less than " << standardise_ycs_[i + 1];
      }
    }
  }

  const unsigned model_year_count = model_->final_year() - model_->start_year() + 1;
  if (ycs_values_.size() != model_year_count) {
    LOG_FATAL_P("ycs_values") << " need to be defined for every year. Expected " << model_year_count << " but got "
                              << ycs_values_.size();
  }
  for (const adouble& ycs : ycs_values_) {
    if (const std::string* refusal = RangeRefusal("ycs_values", ycs.value()))
      LOG_FATAL_P("ycs_values") << " value " << ycs.value() << " " << *refusal;
  }

  if (const std::string* refusal = RangeRefusal("steepness", steepness_.value()))
    LOG_FATAL_P("steepness") << " (" << steepness_.value() << ") " << *refusal;
  // Their mean is checked at every reset, where it is taken.
  SetStandardisedYcsRuleValues();
}

void RecruitmentBevertonHolt::DoBuild() {
  partition_ =
      std::make_shared<partition::accessors::CategoriesWithAge>(category_labels_, age_, parameters_.location("age"));
  Changes(category_labels_, age_);
  phases_ = &initialisationphases::Manager::Instance();
  if (!b0_label_.empty()) {
    // B0 is taken at the end of a phase that the model runs.
    const std::vector<std::string>& run_phases = model_->initialisation_phases();
    if (std::find(run_phases.begin(), run_phases.end(), b0_label_) == run_phases.end()) {
      LOG_FATAL_P("b0") << " (" << b0_label_ << ") names no initialisation phase the model runs: "
                        << (run_phases.empty()
                                ? "the model's initialisation_phases list none"
                                : "the model's initialisation_phases are " + boost::algorithm::join(run_phases, ", "));
    }
    phase_b0_ = phases_->GetPhaseIndex(b0_label_);
  }

  const derivedquantities::Manager& derived_quantities = derivedquantities::Manager::Instance();
  derived_quantity_ = derived_quantities.GetDerivedQuantity(ssb_label_);
  if (!derived_quantity_) {
    LOG_FATAL_P("ssb") << ObjectsFinder::NamesNo("derived quantity", ssb_label_, derived_quantities.labels());
  }
  // B0 is the SSB at the end of an initialisation phase, which only a derived quantity that records there holds.
  if (!derived_quantity_->RecordsInInitialisation()) {
    LOG_FATAL_P("ssb") << "(" << ssb_label_ << "): the derived quantity has no initialisation_time_steps, so it "
                       << "records nothing in the initialisation phases and B0 cannot be taken from it";
  }
  initialisationphases::Manager::Instance().TakesB0From(phase_b0_, *derived_quantity_);

  const timesteps::Manager& time_steps = timesteps::Manager::Instance();
  RequireATimeStep(KORVEL_CALLER());
  const unsigned recruitment_step = time_steps.GetTimeStepIndexForProcess(label_);
  const unsigned ssb_step = time_steps.GetTimeStepIndex(derived_quantity_->time_step_label());
  // An SSB recorded in an earlier time step is counted as it stands; one recorded in the same or a later step is
  // counted one year fewer.
  if (recruitment_step > ssb_step) {
    actual_ssb_offset_ = ssb_offset_;
  } else {
    RequireSsbRecordedBeforeRecruitment(recruitment_step, ssb_step, KORVEL_CALLER());
    actual_ssb_offset_ = ssb_offset_ - 1;
  }
  // The years follow from ssb_offset, so they are checked once it is known to be right: an ssb_offset too small
  // for the time steps would otherwise be blamed on years given for the right one.
  const unsigned first_ycs_year = model_->start_year() - ssb_offset_;
  const unsigned last_ycs_year = model_->final_year() - ssb_offset_;
  if (standardise_ycs_.front() < first_ycs_year) {
    LOG_FATAL_P("standardise_ycs_years") << " first value (" << standardise_ycs_.front()
                                         << ") is less than the model's start_year - ssb_offset (" << first_ycs_year
                                         << ")";
  }
  if (standardise_ycs_.back() > last_ycs_year) {
    LOG_FATAL_P("standardise_ycs_years") << " final value (" << standardise_ycs_.back()
                                         << ") is greater than the model's final year - ssb_offset (" << last_ycs_year
                                         << ")";
  }

  ycs_years_.clear();
  standardise_positions_.clear();
  standardised_entry_.clear();
  for (unsigned year = model_->start_year(); year <= model_->final_year(); ++year) {
    const unsigned ycs_year = year - ssb_offset_;
    standardised_entry_.push_back(kNotStandardised);
    for (unsigned standardise_year : standardise_ycs_) {
      if (standardise_year == ycs_year) {
        standardised_entry_.back() = standardise_positions_.size();
        standardise_positions_.push_back(ycs_years_.size());
        break;
      }
    }
    ycs_years_.push_back(ycs_year);
  }
  standardised_ycs_.assign(standardise_positions_.size(), 0.0);

  DoReset();
}

void RecruitmentBevertonHolt::RequireSsbRecordedBeforeRecruitment(unsigned recruitment_step, unsigned ssb_step,
                                                                  const utilities::logging::Origin& caller) const {
  // In its own step the SSB is recorded after the step's block of mortality processes: before the recruitment only
  // where the recruitment follows that block. Then the SSB of the recruitment year itself is known (ssb_offset 1);
  // otherwise the latest known is that of the year before (ssb_offset 2).
  const timesteps::Manager& time_steps = timesteps::Manager::Instance();
  const std::shared_ptr<TimeStep>& step = time_steps.ordered_time_steps()[recruitment_step];
  const bool recorded_before = recruitment_step == ssb_step && step->RunsBlockExecutorsBefore(label_);
  const unsigned least = recorded_before ? 1 : 2;
  if (ssb_offset_ >= least) return;

  const std::string& ssb_step_label = time_steps.ordered_time_steps()[ssb_step]->label();
  LOG_FATAL_P_FOR(caller, "ssb_offset")
      << " (" << ssb_offset_ << ") must be at least " << least << ": the SSB (" << ssb_label_ << ") is recorded "
      << "in the time step " << ssb_step_label
      << (recorded_before                ? " before the recruitment"
          : recruitment_step == ssb_step ? " after the recruitment"
                                         : ", later in the year than the recruitment's time step " + step->label())
      << ", so ssb_offset counts one year more than the lag, and " << ssb_offset_ << " would take the SSB of "
      << (ssb_offset_ == 1 ? "the recruitment year" : "the year after the recruitment")
      << ", which is not recorded when the recruits enter. Write ssb_offset " << least << " for the SSB of "
      << (recorded_before ? "the recruitment year" : "the year before the recruitment")
      << ": one more than the lag you mean";
}

void RecruitmentBevertonHolt::DoReset() {
  LOG_TRACE();
  adouble mean = 0.0;
  for (std::size_t position : standardise_positions_) mean += ycs_values_[position];
  mean = mean / static_cast<double>(standardise_ycs_.size());
  if (mean == 0.0) LOG_FATAL() << standardised_ycs_not_all_zero_.Statement();
  for (std::size_t i = 0; i < standardise_positions_.size(); ++i)
    standardised_ycs_[i] = ycs_values_[standardise_positions_[i]] / mean;

  // The steepness changes only between model runs, or between two years when a project sets it, so the curve's
  // shape is settled once per reset.
  SettleCurveShape();
  // Written here too, so that on a tape it is a constant of that tape.
  unit_ycs_ = 1.0;
}

void RecruitmentBevertonHolt::SettleCurveShape() {
  // Every writer of the steepness holds it to its range, which leaves out 0; were it 0, the curve refuses it when used.
  if (steepness_ != 0.0) curve_b_ = (-1.0 + 5.0 * steepness_) / (4.0 * steepness_);
}

const adouble& RecruitmentBevertonHolt::YearClassStrength(std::size_t position) const {
  if (position < standardised_entry_.size() && standardised_entry_[position] != kNotStandardised)
    return standardised_ycs_[standardised_entry_[position]];
  return position < ycs_values_.size() ? ycs_values_[position] : unit_ycs_;
}

void RecruitmentBevertonHolt::TakeB0() {
  b0_ = derived_quantity_->GetLastValueFromInitialisation(phase_b0_);
  if (b0_ == 0.0) {
    LOG_FATAL() << location() << ": B0, the SSB (" << ssb_label_ << ") at the end of the initialisation phase "
                << (b0_label_.empty() ? model_->initialisation_phases().front() : b0_label_)
                << ", is 0, so the ratio of SSB to B0 cannot be calculated";
  }
}

void RecruitmentBevertonHolt::FollowCurve(const adouble& ycs, const adouble& ssb) {
  // Without a spawning stock there are no recruits, whatever the steepness (at steepness 1 the curve is 0 / 0).
  if (ssb == 0.0) {
    ssb_ratio_ = 0.0;
    true_ycs_ = 0.0;
    return;
  }
  ssb_ratio_ = ssb / b0_;
  if (steepness_ == 0.0) LOG_FATAL() << location() << ": steepness is 0, so the recruitment cannot be calculated";
  adouble denominator = 1.0 - curve_b_ * (1.0 - ssb_ratio_);
  if (denominator == 0.0) {
    LOG_FATAL() << location() << ": the Beverton-Holt denominator 1 - b x (1 - SSB / B0) is 0 (steepness "
                << steepness_.value() << ", SSB / B0 " << ssb_ratio_.value()
                << "), so the recruitment cannot be calculated";
  }
  true_ycs_ = (ycs * ssb_ratio_) / denominator;
}

void RecruitmentBevertonHolt::DoExecute() {
  if (model_->state() == State::kInitialise) {
    // Every phase up to and including the one right after the B0 phase recruits R0.
    if (phases_->last_executed_phase_index() > phase_b0_) {
      TakeB0();
      FollowCurve(unit_ycs_, derived_quantity_->GetValue(model_->start_year() - actual_ssb_offset_));
      amount_ = r0_ * true_ycs_;
      LOG_INFO() << "b0_: " << b0_ << "; ssb_ratio: " << ssb_ratio_ << "; true_ycs: " << true_ycs_
                 << "; amount_per: " << amount_;
    } else {
      amount_ = r0_;
    }
  } else {
    const unsigned year = model_->current_year();
    LOG_INFO() << "standardise_ycs_.size(): " << standardise_ycs_.size() << "; model_->current_year(): " << year
               << "; model_->start_year(): " << model_->start_year();
    // A projection year has no year class strength of its own, so its recruitment follows the curve.
    const unsigned position = year - model_->start_year();
    const adouble& ycs = YearClassStrength(position);
    TakeB0();
    FollowCurve(ycs, derived_quantity_->GetValue(year - actual_ssb_offset_));
    amount_ = r0_ * true_ycs_;
    LOG_INFO() << "year = " << year << "; ycs = " << ycs << "; b0_ = " << b0_ << "; ssb_ratio = " << ssb_ratio_
               << "; true_ycs = " << true_ycs_ << "; amount_per = " << amount_;
  }

  std::size_t i = 0;
  for (auto entry = partition_->begin(); entry != partition_->end(); ++entry, ++i)
    *entry->second += amount_ * proportions_[i];
}

}  // namespace processes
}  // namespace korvel
