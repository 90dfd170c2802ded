#include "Reports/Children/ObjectiveFunction.h"

#include "ObjectiveFunction/ObjectiveFunction.h"

namespace korvel {
namespace reports {

ObjectiveFunction::ObjectiveFunction() {
  run_mode_ = RunMode::kBasic | RunMode::kEstimation | RunMode::kProjection;
  model_state_ = State::kFinalise;
  // The text closes with its own end line.
  skip_end_tag_ = true;
}

void ObjectiveFunction::DoExecute() {
  cache_ << "[" << label_ << "]\n";
  // What the last calculation on the process-wide objective function left.
  const korvel::ObjectiveFunction objective(*korvel::ObjectiveFunction::Instance());
  for (const objective::Score& component : objective.score_list())
    cache_ << component.label_ << ": " << component.score_.value() << "\n";
  cache_ << "total_score: " << objective.score().value() << "\n";
  cache_ << "*end\n\n";
  ready_for_writing_ = true;
}

}  // namespace reports
}  // namespace korvel
