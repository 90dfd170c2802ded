/*
 * Applies natural mortality by multiplying the numbers at each age of its categories by a survival
 * fraction, exp(-selectivity x m x ratio). Validation copies a single m or selectivity to every
 * category and checks the ranges and ratios. The build resolves categories and selectivities,
 * scales the ratios to sum to 1, and gives each distinct ratio a slot, with slot 0 for the whole
 * of m. Each slot's fractions are worked out at its first use after a build or reset and then
 * reused. An execution uses slot 0 during initialisation and otherwise the slot of the current
 * time step.
 */
#include "Processes/Children/MortalityConstantRate.h"

#include <sstream>

#include <boost/algorithm/string/join.hpp>

#include "Categories/Categories.h"
#include "InitialisationPhases/Manager.h"
#include "Model/Model.h"
#include "ObjectsFinder/ObjectsFinder.h"
#include "Selectivities/Manager.h"
#include "Selectivities/Selectivity.h"
#include "TimeSteps/Manager.h"
#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace processes {

MortalityConstantRate::MortalityConstantRate()
    : model_(Model::Instance()), timesteps_manager_(&timesteps::Manager::Instance()) {
  is_mortality_process_ = true;
  LOG_TRACE();
  parameters_.Bind<std::string>(
      "categories", &category_labels_,
      "The categories whose fish die of this mortality (short-hand such as stage=mature allowed)",
      parameterlist::Presence::kRequired);
  parameters_.Bind<adouble>(
      "m", &m_,
      "The instantaneous mortality rate (0 to 1), one per category or one for all: each time step that runs the "
      "process leaves exp(-m x its time_step_ratio x the selectivity at the age) of the fish",
      parameterlist::Presence::kRequired);
  parameters_.Bind<adouble>("time_step_ratio", &ratios_,
                            "For each time step that runs the process, in order, its share of m in the model years (0 "
                            "or more, divided by their sum); when not given each such step applies the whole of m. An "
                            "initialisation phase applies the whole of m in every step that runs the process, whatever "
                            "the ratios say (a warning says so): for the same M in both, give no ratios and m as the "
                            "rate of one time step",
                            parameterlist::Presence::kOptional);
  parameters_.Bind<std::string>("selectivities", &selectivity_labels_,
                                "One selectivity per category, or one for all, scaling m by age",
                                parameterlist::Presence::kRequired);

  // m is estimable by category rather than by year, and estimates are held to the range 0 to 1.
  RegisterAsEstimable("m", &m_, Estimable::kNotYears,
                      base::Range::Closed(0.0, 1.0, "must be between 0.0 and 1.0 (inclusive)"));
}

void MortalityConstantRate::DoValidate() {
  const std::size_t category_count = category_labels_.size();
  // A single value is copied to every category before the counts are compared, so one m or one
  // selectivity can serve them all.
  if (m_.size() == 1) m_.assign(category_count, m_[0]);
  if (selectivity_labels_.size() == 1) selectivity_labels_.assign(category_count, selectivity_labels_[0]);

  if (m_.size() != category_count) {
    LOG_FATAL_P("m") << ": Number of Ms provided is not the same as the number of categories provided. Expected: "
                     << category_count << " but got " << m_.size();
  }
  if (selectivity_labels_.size() != category_count) {
    LOG_FATAL_P("selectivities")
        << ": Number of selectivities provided is not the same as the number of categories provided. Expected: "
        << category_count << " but got " << selectivity_labels_.size();
  }
  // Each starting m is checked against the same range the estimable carries.
  for (const adouble& m : m_) {
    if (const std::string* refusal = RangeRefusal("m", m.value()))
      LOG_FATAL_P("m") << ": m value " << m.value() << " " << *refusal;
  }
  if (const std::string* invalid = Categories::Instance()->FirstInvalid(category_labels_))
    LOG_FATAL_P("categories") << ObjectsFinder::NamesNo("category", *invalid, Categories::Instance()->category_names());

  // The ratios are divided by their sum when the model builds, and a negative one would make mortality add fish.
  adouble ratio_sum = 0.0;
  for (const adouble& ratio : ratios_) {
    if (ratio < 0.0) {
      LOG_FATAL_P("time_step_ratio") << " value (" << ratio.value() << ") cannot be less than 0.0";
    }
    ratio_sum += ratio;
  }
  // Empty ratios are allowed: the build then gives every step the whole of m.
  if (!ratios_.empty() && ratio_sum == 0.0) {
    LOG_FATAL_P("time_step_ratio") << " values sum to 0.0, so they cannot be scaled to sum to 1.0";
  }
}

void MortalityConstantRate::DoBuild() {
  partition_.Init(category_labels_);
  Changes(category_labels_);

  if (const std::string* missing =
          selectivities::Manager::Instance().GetSelectivities(selectivity_labels_, &selectivities_))
    LOG_FATAL_P("selectivities") << ObjectsFinder::NamesNo("selectivity", *missing,
                                                           selectivities::Manager::Instance().labels());
  for (const std::shared_ptr<Selectivity>& selectivity : selectivities_) selectivity->AddCachingUser(*this);

  // The indexes of the ordered time steps that run this process, in the model's order; ratios_ is
  // matched to them by position.
  std::vector<unsigned> time_steps = timesteps_manager_->GetTimeStepIndexesForProcess(label_);
  LOG_INFO() << "time_steps.size(): " << timesteps_manager_->ordered_time_steps().size();
  LOG_INFO() << "ratios_.size(): " << ratios_.size() << " | time_step_count: " << time_steps.size();

  // Without ratios each step applies the whole of m.
  if (ratios_.empty()) {
    ratios_.assign(time_steps.size(), adouble(1.0));
  } else {
    RequireOnePerTimeStep("time_step_ratio", ratios_.size(), true, KORVEL_CALLER());
    adouble ratio_sum = 0.0;
    for (const adouble& ratio : ratios_) ratio_sum += ratio;
    // Example: ratios of 1 and 3 sum to 4 and become 0.25 and 0.75.
    for (adouble& ratio : ratios_) ratio = ratio / ratio_sum;
    // The warning comes after the scaling, so the shares it prints are the ones the model years
    // use.
    WarnOfInitialisationRatios();
  }

  // Slot 0 holds a ratio of 1 for the initialisation phases; any time step whose ratio is exactly
  // 1 shares it.
  slot_ratios_.assign(1, 1.0);
  // Steps that do not run the process keep kNoSlot.
  slot_by_time_step_index_.assign(timesteps_manager_->ordered_time_steps().size(), kNoSlot);
  // Example: ratios of 0.25, 0.75 and 0.25 give the slots 1, 2 and 1, and slot_ratios_ becomes 1,
  // 0.25, 0.75. Ratios are compared as exact doubles.
  for (unsigned i = 0; i < time_steps.size(); ++i) {
    const double ratio = ratios_[i].value();
    std::size_t slot = 0;
    while (slot < slot_ratios_.size() && slot_ratios_[slot] != ratio) ++slot;
    if (slot == slot_ratios_.size()) slot_ratios_.push_back(ratio);
    slot_by_time_step_index_[time_steps[i]] = slot;
  }

  // One set of fractions per slot and, within each, one per category; the ages are sized when the
  // slot is filled.
  survival_fractions_.assign(slot_ratios_.size(), std::vector<std::vector<adouble>>(category_labels_.size()));
  // Clears every slot's flag, so each slot is computed at its first execution.
  DoReset();
}

void MortalityConstantRate::WarnOfInitialisationRatios() const {
  bool whole_m_in_every_step = true;
  // If every ratio is exactly 1, the initialisation and the model years apply the same m and there
  // is nothing to warn of.
  for (const adouble& ratio : ratios_) whole_m_in_every_step = whole_m_in_every_step && ratio.value() == 1.0;
  if (whole_m_in_every_step) return;
  // The phases have built before the processes, so their process lists are resolved.
  std::vector<std::string> phases;
  unsigned runs = 0;
  for (const std::shared_ptr<InitialisationPhase>& phase : initialisationphases::Manager::Instance().ordered_phases()) {
    const unsigned count = phase->RunsPerYear(label_);
    if (count == 0) continue;
    // The count printed in the warning is that of the first phase that runs the process.
    if (phases.empty()) runs = count;
    phases.push_back(phase->label());
  }
  // If no phase runs the process, there is nothing to warn of.
  if (phases.empty()) return;

  std::ostringstream shares;
  for (std::size_t i = 0; i < ratios_.size(); ++i) shares << (i == 0 ? "" : " ") << ratios_[i].value();
  LOG_WARNING() << parameters_.location("time_step_ratio") << ": the initialisation phase"
                << (phases.size() == 1 ? " " : "s ") << boost::algorithm::join(phases, ", ") << " appl"
                << (phases.size() == 1 ? "ies" : "y") << " the whole of m each of the " << runs
                << (runs == 1 ? " time" : " times") << " a year it runs this process, whatever time_step_ratio says"
                << (runs > 1 ? " (" + std::to_string(runs) + " x m a year)" : std::string())
                << ", where the model years apply m over the year in the shares that time_step_ratio gives ("
                << shares.str()
                << " once divided by their sum). The initialisation then does not reach the unfished equilibrium of "
                   "the model years, and a B0 taken from it is not theirs. Without time_step_ratio every time step "
                   "that runs the process applies the whole of m, in the initialisation and the model years alike: for "
                   "the same M in both, leave time_step_ratio out and give m as the rate of one time step, running the "
                   "process only in the time steps where fish die of it";
}

// One flag per slot, all cleared; the fractions themselves stay allocated until the next fill
// overwrites them.
void MortalityConstantRate::DoReset() { slot_filled_.assign(slot_ratios_.size(), 0); }

void MortalityConstantRate::FillSurvivalFractions(std::size_t slot) {
  // exp(-s x (m x ratio)) is computed as exp(s x (m x -ratio)): the same value, one active operation fewer.
  const double negative_ratio = -slot_ratios_[slot];
  std::vector<std::vector<adouble>>& fractions = survival_fractions_[slot];
  adouble negative_scaled_m;
  std::size_t k = 0;
  for (partition::Category* category : partition_) {
    Selectivity& selectivity = *selectivities_[k];
    // Example: an m of 0.2 and a ratio of 0.25 give -0.05, so at a selectivity of 1 the age keeps
    // exp(-0.05), about 0.951 of its fish.
    negative_scaled_m = m_[k] * negative_ratio;
    std::vector<adouble>& at_age = fractions[k];
    // Resized at each fill to the category's age count, so the execution loop can index it by the
    // same positions as the numbers.
    at_age.resize(category->data_.size());
    unsigned age = category->min_age_;
    for (std::size_t i = 0; i < at_age.size(); ++i, ++age)
      at_age[i] = exp(selectivity.GetResult(age) * negative_scaled_m);
    ++k;
  }
  // With no categories the slot stays unfilled, and the empty fill is repeated at the next
  // execution.
  slot_filled_[slot] = k > 0;
}

void MortalityConstantRate::DoExecute() {
  LOG_TRACE();
  const unsigned time_step = timesteps_manager_->current_time_step();
  LOG_INFO() << "Ratios.size() " << ratios_.size() << " : time_step: " << time_step;

  // An initialisation phase applies the whole of m whatever the ratios say.
  std::size_t slot = 0;
  // Outside initialisation the slot follows the current time step, and a step with no slot is
  // reported as a code error.
  if (model_->state() != State::kInitialise) {
    if (time_step >= slot_by_time_step_index_.size() || slot_by_time_step_index_[time_step] == kNoSlot)
      LOG_CODE_ERROR() << "No time step ratio for the time step index " << time_step;
    slot = slot_by_time_step_index_[time_step];
  }
  // A slot is filled at most once between resets, at its first execution, after the selectivities
  // have reset.
  if (!slot_filled_[slot]) FillSurvivalFractions(slot);

  // N - N x (1 - exp(-s x (m x ratio))) is N x exp(-s x (m x ratio)): the fish that survive, in one operation.
  const std::vector<std::vector<adouble>>& fractions = survival_fractions_[slot];
  std::size_t k = 0;
  for (partition::Category* category : partition_) {
    const std::vector<adouble>& at_age = fractions[k];
    std::vector<adouble>& numbers = category->data_;
    // The numbers at each age position are multiplied by the fraction at the same position in that
    // category's row.
    for (std::size_t i = 0; i < numbers.size(); ++i) numbers[i] *= at_age[i];
    ++k;
  }
}

}  // namespace processes
}  // namespace korvel
