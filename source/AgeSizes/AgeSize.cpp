/*
 * Binds the keywords shared by every age size. Build settles one proportion per model time step
 * before the type's own build, and later lookups read the entry of the running time step. Calls go
 * Validate, then Build, then the size and weight queries.
 */
#include "AgeSizes/AgeSize.h"

#include <boost/algorithm/string/join.hpp>

#include "Model/Model.h"
#include "TimeSteps/Manager.h"
#include "Utilities/Logging/Logging.h"

namespace korvel {

AgeSize::AgeSize() {
  parameters_.Bind<std::string>("label", &label_,
                                "The age size's name, by which the categories block's age_sizes refers to it");
  parameters_.Bind<std::string>(
      "type", &type_, "The kind of age-size relationship, one of the sub-types that korvel -q age_size lists");
  parameters_.Bind<adouble>("time_step_proportions", &time_step_proportions_,
                            "For each time step, the fraction of a year (0 to 1) added to the age when a mean size is "
                            "taken in that step; 0 in every step when not given",
                            parameterlist::Presence::kOptional);
}

void AgeSize::Validate() {
  parameters_.Populate();
  DoValidate();
}

void AgeSize::Build() {
  std::size_t time_step_count = Model::Instance()->time_steps().size();
  // With none given, every step gets 0: a model of three time steps holds {0, 0, 0}.
  if (time_step_proportions_.empty()) {
    time_step_proportions_.assign(time_step_count, 0.0);
  } else {
    // Two values for a model of three time steps stop here, before the range check.
    if (time_step_proportions_.size() != time_step_count) {
      const std::size_t count = time_step_proportions_.size();
      LOG_FATAL_P("time_step_proportions")
          << ": " << count << (count == 1 ? " value is" : " values are")
          << " given, one per time step of the model, but the model has " << time_step_count << " time steps ("
          << boost::algorithm::join(Model::Instance()->time_steps(), ", ") << ")";
    }
    for (const adouble& proportion : time_step_proportions_) {
      if (proportion < 0.0 || proportion > 1.0) {
        LOG_FATAL_P("time_step_proportions") << " value (" << proportion.value() << ") must be in the range 0.0-1.0";
      }
    }
  }
  // Runs last, because a type's build may read the settled proportions, one per step.
  DoBuild();
}

const adouble* AgeSize::mean_weights(unsigned year) const {
  const std::shared_ptr<Model>& model = Model::Instance();
  // One entry per model age, entry i holding the weight at age min_age + i. The buffer is reused,
  // so each call overwrites what the last one returned.
  gathered_weights_.resize(model->age_spread());
  for (unsigned i = 0; i < gathered_weights_.size(); ++i)
    gathered_weights_[i] = mean_weight(year, model->min_age() + i);
  return gathered_weights_.data();
}

const adouble& AgeSize::time_step_proportion() const {
  unsigned time_step = timesteps::Manager::Instance().current_time_step();
  // The index must fall among the proportions that Build settled.
  if (time_step >= time_step_proportions_.size()) {
    LOG_CODE_ERROR() << "The age size " << label_ << " has " << time_step_proportions_.size()
                     << " time-step proportions and was asked for the one of time step " << time_step;
  }
  return time_step_proportions_[time_step];
}

}  // namespace korvel
