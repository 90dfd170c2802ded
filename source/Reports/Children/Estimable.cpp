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
  parameters_.Bind<std::string>(
      "parameter", &parameter_,
      "The single model value reported, named as an estimate's parameter; the label when not given", "");
}

void Estimable::DoBuild() {
  if (parameter_.empty()) ObjectsFinder::TakeLabelAsParameter(*this, parameter_);
  ObjectsFinder::Target found =
      ObjectsFinder::FindTarget(*this, parameter_, ObjectsFinder::Naming::kCanonical, KORVEL_CALLER());
  target_ = ObjectsFinder::SingleValue(*this, found, KORVEL_CALLER());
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
