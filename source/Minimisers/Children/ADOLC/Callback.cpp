#include "Minimisers/Children/ADOLC/Callback.h"

#include <limits>

#include "Asserts/Manager.h"
#include "Estimates/Manager.h"
#include "Model/Model.h"
#include "Model/StateChecks.h"
#include "ObjectiveFunction/ObjectiveFunction.h"
#include "Reports/Manager.h"
#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace minimisers {
namespace adolc {

CallBack::CallBack() : model_(Model::Instance()), enabled_estimates_(estimates::Manager::Instance().GetEnabled()) {}

adouble CallBack::operator()(const std::vector<adouble>& candidates) {
  if (estimates::Manager::Instance().GetEnabledCount() != candidates.size() ||
      enabled_estimates_.size() != candidates.size())
    LOG_CODE_ERROR() << "The number of enabled estimates does not match the number of test solution values";

  for (std::size_t i = 0; i < candidates.size(); ++i) enabled_estimates_[i]->SetValue(candidates[i]);

  // The search starts where the run starts, whose state is refused as a basic run's; at the points it tries, a state
  // the model refuses makes the objective infinite, and the search backs away as from any objective not finite.
  const model::StateChecks::Watch watch(evaluations_ > 0);
  ++evaluations_;
  model_->FullIteration();
  ObjectiveFunction& objective = *ObjectiveFunction::Instance();
  objective.CalculateScore();
  if (watch.Failed()) return std::numeric_limits<double>::infinity();
  return objective.score();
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

std::string CallBack::NonFiniteComponents() const {
  // An objective made infinite at a refused state has no component to blame: the refusal says why.
  const std::string& refusal = model::StateChecks::Instance().failure();
  if (!refusal.empty()) return refusal;
  return ObjectiveFunction::Instance()->NonFiniteComponents();
}

}  // namespace adolc
}  // namespace minimisers
}  // namespace korvel
