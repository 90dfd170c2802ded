#include "Reports/Children/Estimable.h"

#include <iomanip>
#include <memory>

#include "ObjectsFinder/ObjectsFinder.h"
#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace reports {

namespace {
// Each year and each value is left-aligned in a field of this width.
constexpr int kFieldWidth = 10;
}  // namespace

Estimable::Estimable() {
  run_mode_ = RunMode::kBasic | RunMode::kEstimation | RunMode::kProfiling | RunMode::kProjection;
  model_state_ = State::kExecute;
  parameters_.Bind<std::string>("parameter", &parameter_, "Parameter to print", "");
}

void Estimable::DoBuild() {
  // Without a "parameter" line the label names the value, and messages point at the label's line.
  if (parameter_.empty()) {
    ParameterList::ParameterPtr label = parameters_.Get("label");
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

  target_ = index.empty() ? object->GetEstimable(estimable) : object->GetEstimable(estimable, index);
  if (target_ == nullptr) LOG_CODE_ERROR() << "if (target_ == 0)";
}

void Estimable::DoPrepare() {
  cache_ << "*" << label_ << "\n";
  cache_ << "years: " << std::left;
  for (unsigned year : years_) cache_ << std::setw(kFieldWidth) << year;
  cache_ << "\n";
  cache_ << "value: ";
}

void Estimable::DoExecute() {
  LOG_TRACE();
  // The width pads the number alone; "(a)" follows the padding.
  cache_ << std::left << std::setw(kFieldWidth) << *target_;
}

void Estimable::DoFinalise() {
  cache_ << "\n";
  ready_for_writing_ = true;
}

}  // namespace reports
}  // namespace korvel
