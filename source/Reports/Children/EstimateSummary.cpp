#include "Reports/Children/EstimateSummary.h"

#include <memory>
#include <string>

#include "Estimates/Estimate.h"
#include "Estimates/Manager.h"

namespace korvel {
namespace reports {

EstimateSummary::EstimateSummary() {
  run_mode_ = RunMode::kBasic | RunMode::kEstimation;
  model_state_ = State::kFinalise;
  // The text closes with its own "*end" line.
  skip_end_tag_ = true;
}

void EstimateSummary::DoExecute() {
  cache_ << "[" << label_ << "]\n";
  // Every estimate, enabled or not; the bounds in the active-number form, the value plain.
  for (const std::shared_ptr<Estimate>& estimate : estimates::Manager::Instance().objects()) {
    cache_ << "\n";
    cache_ << "Estimate: " << estimate->label() << "\n";
    cache_ << "Lower Bound: " << estimate->lower_bound() << "\n";
    cache_ << "Upper Bound: " << estimate->upper_bound() << "\n";
    cache_ << "Value: " << estimate->target()->value() << "\n";
    cache_ << "parameters:\n";
    // The parameter list is ordered by label.
    for (const auto& entry : estimate->parameters().parameters()) {
      cache_ << entry.first << ": ";
      for (const std::string& value : entry.second->values()) cache_ << value << " ";
      cache_ << "\n";
    }
  }
  cache_ << "*end\n\n";
  ready_for_writing_ = true;
}

}  // namespace reports
}  // namespace korvel
