#include "Profiles/Profile.h"

#include <memory>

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
  // Without a "parameter" line the label names the value, and messages point at the label's line.
  if (parameter_.empty()) {
    std::shared_ptr<parameterlist::Parameter> label = parameters_.Get("label");
    parameters_.Add("parameter", label_, label->file_name(), label->line_number());
    parameter_ = label_;
  }

  std::string type, label, estimable, index;
  ObjectsFinder::SplitEstimableName(parameter_, type, label, estimable, index);
  if (type.empty() || label.empty() || estimable.empty()) {
    LOG_FATAL_P("parameter") << ": parameter " << parameter_
                             << " is not in the correct format. Correct format is object_type[label].estimable(array "
                                "index)";
  }
  ObjectsFinder::BuildEstimableName(type, label, estimable, index, parameter_);

  std::shared_ptr<base::Object> object = ObjectsFinder::FindObject(parameter_);
  if (!object) LOG_FATAL_P("parameter") << ": parameter " << parameter_ << " is not a valid estimable in the system";

  std::string unregistered = ObjectsFinder::UnregisteredEstimable(*object, parameter_);
  if (!unregistered.empty()) LOG_FATAL_P("parameter") << ": " << unregistered;

  // The index selects nothing: the profiled value is the single value registered under the name.
  target_ = object->GetEstimable(estimable);
  if (target_ == nullptr) {
    LOG_FATAL_P("parameter") << ": parameter " << parameter_
                             << " is a list or a map of values, and a profile can only step an estimable that holds "
                                "a single value";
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
