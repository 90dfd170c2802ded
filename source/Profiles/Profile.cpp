#include "Profiles/Profile.h"

#include <memory>

#include "Estimates/Manager.h"
#include "Model/Model.h"
#include "ObjectsFinder/ObjectsFinder.h"
#include "Utilities/Logging/Logging.h"

namespace korvel {

Profile::Profile() {
  parameters_.Bind<std::string>("label", &label_, "Label");
  parameters_.Bind<unsigned>("steps", &steps_, "The number of steps to take between the lower and upper bound");
  parameters_.Bind<adouble>("lower_bound", &lower_bound_, "The lower bounds");
  parameters_.Bind<adouble>("upper_bound", &upper_bound_, "The upper bounds");
  parameters_.Bind<std::string>("parameter", &parameter_, "The system parameter to profile", "");
}

void Profile::Build() {
  if (parameter_.empty()) ObjectsFinder::TakeLabelAsParameter(*this, parameter_);
  ObjectsFinder::Target found =
      ObjectsFinder::FindTarget(*this, parameter_, ObjectsFinder::Naming::kCanonical, KORVEL_CALLER());

  // The index selects nothing: the profiled value is the single value registered under the name.
  target_ = found.object->GetEstimable(found.estimable);
  if (target_ == nullptr) {
    LOG_FATAL_P("parameter") << ": parameter " << parameter_
                             << " is a list or a map of values, and a profile can only step an estimable that holds "
                                "a single value";
  }
  // A profiling run holds the value fixed by switching off the estimates of this name; a name that matches none
  // (say, one index more or less than the estimate's) would leave the estimate free for the minimiser to move.
  if (Model::Instance()->run_mode() == RunMode::kProfiling && !estimates::Manager::Instance().HasEstimate(parameter_)) {
    LOG_FATAL_P("parameter") << ": parameter " << parameter_
                             << " is not the parameter of any estimate, so the profile has no estimate to hold fixed";
  }
  original_value_ = *target_;
  // The reciprocal is summed in double precision, so that the largest step count cannot wrap to a division by 0.
  step_size_ = (1.0 / (static_cast<double>(steps_) + 1.0)) * (upper_bound_ - lower_bound_);
}

void Profile::FirstStep() {
  if (target_ == nullptr) LOG_CODE_ERROR() << "The profile " << label_ << " is stepped before it was built";
  *target_ = lower_bound_;
}

void Profile::NextStep() {
  if (target_ == nullptr) LOG_CODE_ERROR() << "The profile " << label_ << " is stepped before it was built";
  *target_ += step_size_;
}

void Profile::RestoreOriginalValue() {
  if (target_ == nullptr) LOG_CODE_ERROR() << "The profile " << label_ << " is restored before it was built";
  *target_ = original_value_;
}

}  // namespace korvel
