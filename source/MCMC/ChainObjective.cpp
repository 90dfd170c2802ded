#include "MCMC/ChainObjective.h"

#include <limits>

#include "Asserts/Manager.h"
#include "Estimates/Estimate.h"
#include "Model/Model.h"
#include "Model/StateChecks.h"
#include "Reports/Manager.h"

namespace korvel {
namespace mcmc {
namespace {

// The minimiser's tape is tag 0; the chain's own is kept beside it.
constexpr short kChainTape = 1;

std::vector<std::size_t> FreeIndexes(const std::vector<bool>& free) {
  std::vector<std::size_t> indexes;
  for (std::size_t i = 0; i < free.size(); ++i) {
    if (free[i]) indexes.push_back(i);
  }
  return indexes;
}

// A report or a check that reads every run of the model needs the model run at every proposal.
bool EachRunIsRead() {
  return reports::Manager::Instance().AnyInModelRuns() || asserts::Manager::Instance().AnyChecksEachIteration();
}

}  // namespace

ChainObjective::ChainObjective(const std::vector<std::shared_ptr<Estimate>>& estimates, const std::vector<bool>& free)
    : estimates_(estimates),
      free_(FreeIndexes(free)),
      objective_(*ObjectiveFunction::Instance()),
      tape_(kChainTape, static_cast<int>(free_.size()), kValueCount, minimisers::adolc::KeptTape::Derivatives::kNone,
            EachRunIsRead(),
            [this](const std::vector<double>& point, std::vector<double>& values) { Record(point, values); }),
      point_(free_.size(), 0.0),
      values_(kValueCount, 0.0),
      independents_(free_.size()) {}

bool ChainObjective::Evaluate(const std::vector<double>& candidates) {
  for (std::size_t k = 0; k < free_.size(); ++k) point_[k] = candidates[free_[k]];
  // A tape recorded at a refused state scores infinity, so that every point it is replayed at is recorded anew.
  refused_ = false;
  const bool model_ran = tape_.Evaluate(point_, values_);
  started_ = true;
  return model_ran;
}

void ChainObjective::Record(const std::vector<double>& point, std::vector<double>& values) {
  for (std::size_t k = 0; k < free_.size(); ++k) {
    independents_[k] <<= point[k];
    estimates_[free_[k]]->SetValue(independents_[k]);
  }
  const model::StateChecks::Watch watch(started_);
  Model::Instance()->FullIteration();
  refused_ = watch.Failed();
  if (refused_) {
    // The model's run stopped at the refusal, so no score of it stands: each total is infinite.
    if (refusal_.empty()) refusal_ = model::StateChecks::Instance().failure();
    adouble infinite[kValueCount];
    for (int value = 0; value < kValueCount; ++value) {
      infinite[value] = std::numeric_limits<double>::infinity();
      infinite[value] >>= values[value];
    }
    return;
  }
  objective_.CalculateScore();
  adouble totals[kValueCount] = {objective_.score(), objective_.likelihoods(), objective_.priors(),
                                 objective_.penalties(), objective_.additional_priors()};
  for (int value = 0; value < kValueCount; ++value) totals[value] >>= values[value];
}

}  // namespace mcmc
}  // namespace korvel
