#include "Minimisers/Children/ADOLC/Callback.h"

#include "Asserts/Manager.h"
#include "Estimates/Manager.h"
#include "Model/Model.h"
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

  model_->FullIteration();
  ObjectiveFunction& objective = *ObjectiveFunction::Instance();
  objective.CalculateScore();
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

std::string CallBack::NonFiniteComponents() const { return ObjectiveFunction::Instance()->NonFiniteComponents(); }

}  // namespace adolc
}  // namespace minimisers
}  // namespace korvel
