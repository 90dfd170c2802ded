#include "Minimisers/Children/ADOLC/Callback.h"

#include <cmath>
#include <limits>
#include <sstream>

#include "Asserts/Manager.h"
#include "Estimates/Manager.h"
#include "Model/Model.h"
#include "Model/StateChecks.h"
#include "ObjectiveFunction/ObjectiveFunction.h"
#include "Reports/Manager.h"
#include "Utilities/Logging/Logging.h"
#include "Utilities/To.h"

namespace korvel {
namespace minimisers {
namespace adolc {

CallBack::CallBack() : model_(Model::Instance()), enabled_estimates_(estimates::Manager::Instance().GetEnabled()) {}

adouble CallBack::operator()(const std::vector<adouble>& candidates) {
  if (estimates::Manager::Instance().GetEnabledCount() != candidates.size() ||
      enabled_estimates_.size() != candidates.size())
    LOG_CODE_ERROR() << "The number of enabled estimates does not match the number of test solution values";

  RefuseNotFinite(candidates);
  for (std::size_t i = 0; i < candidates.size(); ++i) enabled_estimates_[i]->SetValue(candidates[i]);

  // The search starts where the run starts, whose state is refused as a basic run's, unless the search tries its
  // start as the map rounds it; at the points it tries, a state the model refuses stops the model's run and makes
  // the objective infinite, and the search backs away as from any objective not finite.
  const model::StateChecks::Watch watch(evaluations_ > 0 || try_next_);
  ++evaluations_;
  try_next_ = false;
  model_->FullIteration();
  if (watch.Failed()) return std::numeric_limits<double>::infinity();
  ObjectiveFunction& objective = *ObjectiveFunction::Instance();
  objective.CalculateScore();
  return objective.score();
}

void CallBack::RefuseNotFinite(const std::vector<adouble>& candidates) const {
  std::ostringstream lines;
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    const double value = candidates[i].value();
    if (std::isfinite(value)) continue;
    if (lines.tellp() > 0) lines << '\n';
    lines << enabled_estimates_[i]->location() << " would be " << utilities::NonFiniteText(value);
  }
  if (lines.tellp() == 0) return;
  // Only a step of the search makes such a point, from an accepted point whose values and gradient were finite. A
  // kept tape evaluated there gives values that are not finite, on which the tape is recorded anew, through here.
  LOG_FATAL() << "The search reached a trial point whose estimates are not finite, which no run of the model can "
                 "score: its step from the point it last accepted went beyond the largest number, as it does where "
                 "the objective or its gradient there is too large to step from (an error_value, a multiplier or a "
                 "prior that scales the objective far beyond any fit, say). The estimates that are not finite at the "
                 "trial point:\n"
              << lines.str();
}

std::string CallBack::CandidateLabel(std::size_t i) const {
  if (i < enabled_estimates_.size()) return enabled_estimates_[i]->label();
  return "candidate " + std::to_string(i + 1);
}

bool CallBack::EachRunIsRead() const {
  return reports::Manager::Instance().AnyInModelRuns() || asserts::Manager::Instance().AnyChecksEachIteration();
}

const Estimate* CallBack::CandidateEstimate(std::size_t i) const {
  return i < enabled_estimates_.size() ? enabled_estimates_[i].get() : nullptr;
}

bool CallBack::LastRunRefused() { return !model::StateChecks::Instance().failure().empty(); }

std::string CallBack::NonFiniteComponents() const {
  // An objective made infinite at a refused state has no component to blame: the refusal says why.
  const std::string& refusal = model::StateChecks::Instance().failure();
  if (!refusal.empty()) return refusal;
  return ObjectiveFunction::Instance()->NonFiniteComponents();
}

}  // namespace adolc
}  // namespace minimisers
}  // namespace korvel
