#include "Reports/Children/EstimateValue.h"

#include <memory>
#include <vector>

#include "Estimates/Estimate.h"
#include "Estimates/Manager.h"
#include "Model/Model.h"
#include "ObjectiveFunction/ObjectiveFunction.h"
#include "Profiles/Manager.h"
#include "Profiles/Profile.h"
#include "Utilities/To.h"

namespace korvel {
namespace reports {

EstimateValue::EstimateValue() {
  run_mode_ = RunMode::kEstimation | RunMode::kProfiling;
  model_state_ = State::kFinalise;
}

void EstimateValue::DoBuild() {
  // Once at the end a profiling run would give one row, at the restored values; the profile is a row per point.
  if (Model::Instance()->run_mode() != RunMode::kProfiling) return;
  model_state_ = State::kIterationComplete;
  // Between the points the searches write their trace to standard output, which would split the table there.
  holds_text_to_end_ = writes_to_standard_output();
}

void EstimateValue::DoExecute() {
  const bool profiling = Model::Instance()->run_mode() == RunMode::kProfiling;
  const std::vector<std::shared_ptr<Estimate>>& estimates = estimates::Manager::Instance().objects();
  const std::vector<std::shared_ptr<Profile>>& profiles = profiles::Manager::Instance().objects();

  if (first_run_) {
    first_run_ = false;
    cache_ << "[" << label_ << "]\n";
    for (const std::shared_ptr<Estimate>& estimate : estimates) cache_ << estimate->parameter() << " ";
    if (profiling) {
      for (const std::shared_ptr<Profile>& profile : profiles) cache_ << profile->parameter() << " ";
      cache_ << "total_score ";
    }
    cache_ << "\n";
  }

  // Each value is written whole, so that a run started from the row (-i) takes the model up at the very point: at a
  // fit where a catch meets its cap, a value rounded by a millionth can move the catch to the other side of it.
  // Estimates plain; a profiled value in the active-number form, so a profiled estimate shows in both forms.
  for (const std::shared_ptr<Estimate>& estimate : estimates)
    cache_ << utilities::ExactText(estimate->target()->value()) << " ";
  if (profiling) {
    for (const std::shared_ptr<Profile>& profile : profiles)
      cache_ << utilities::ExactText(profile->target()->value()) << "(a) ";
    // The minimiser's final model run was made at the point it found, so the objective is the point's.
    cache_ << utilities::ExactText(ObjectiveFunction::Instance()->score().value()) << " ";
  }
  cache_ << "\n";
  if (!holds_text_to_end_) ready_for_writing_ = true;
}

void EstimateValue::DoFinalise() {
  if (holds_text_to_end_ && !first_run_) ready_for_writing_ = true;
}

}  // namespace reports
}  // namespace korvel
