/*
 * Runs the "adolc" minimiser. Execute gathers each enabled estimate's start value and bounds,
 * stopping with a fatal message if a start lies outside its bounds. It then hands them to the
 * engine together with the callback and passes on the warnings the model's state checks collected.
 * Finally it records how the search ended: whether it converged, its searches and Hessian checks,
 * the estimates along the first flat direction, and, only on convergence, the loose estimates. The
 * Hessian comes back through hessian_, and TakeHessianSource records where it came from.
 */
#include "Minimisers/Children/ADOLC.h"

#include <string>
#include <vector>

#include "Estimates/Manager.h"
#include "Minimisers/BoundTexts.h"
#include "Minimisers/Children/ADOLC/Callback.h"
#include "Minimisers/Children/ADOLC/Engine.h"
#include "Minimisers/MinimumCheck.h"
#include "Model/Model.h"
#include "Model/StateChecks.h"
#include "Utilities/Logging/Logging.h"
#include "Utilities/To.h"

namespace korvel {
namespace minimisers {

// Each Bind ties a user parameter to its field and gives a default equal to that field's
// initialiser.
ADOLC::ADOLC() {
  parameters_.Bind<int>("iterations", &max_iterations_,
                        "The most quasi-Newton iterations the search makes; it then ends at that limit", 1000);
  parameters_.Bind<int>("evaluations", &max_evaluations_,
                        "The most objective function values (model runs) the search takes; it then ends at that limit",
                        4000);
  parameters_.Bind<double>("tolerance", &tolerance_,
                           "Above 0: the search has converged when every gradient component, times the larger of 1 and "
                           "the size of its coordinate and divided by the size of the objective, is at most this",
                           0.02);
  parameters_.Bind<double>("step_size", &step_size_, "Accepted and kept, but no run reads it", 1e-7);
}

void ADOLC::DoValidate() {
  // The gradient test compares with it: at 0 or below no search could ever converge.
  if (!(tolerance_ > 0.0))
    LOG_FATAL_P("tolerance") << ": tolerance (" << tolerance_ << ") cannot be less than or equal to 0.0";
}

void ADOLC::Execute() {
  LOG_TRACE();
  adolc::CallBack callback;

  std::vector<adouble> lower_bounds;
  std::vector<adouble> upper_bounds;
  std::vector<adouble> start_values;
  // Lowercased only to name the minimiser in the message below.
  const std::string type = utilities::ToLowercase(type_);
  for (const auto& estimate : estimates::Manager::Instance().GetEnabled()) {
    adouble value = estimate->GetValue();
    // below picks which bound the message compares with; a value that is not below but above the
    // upper bound gets the upper bound.
    const bool below = value < estimate->lower_bound();
    if (below || value > estimate->upper_bound()) {
      // Passing the estimate lets the message add the transformed scale's name and the model's own
      // values where the estimate has a transformation.
      const BoundTexts texts(estimate.get(), value.value(),
                             (below ? estimate->lower_bound() : estimate->upper_bound()).value());
      LOG_FATAL() << estimate->location() << ": When starting the " << type << " minimiser the starting value ("
                  << texts.value() << texts.ValueScale() << ") for estimate " << estimate->parameter()
                  << (below ? " was less than the lower bound (" : " was greater than the upper bound (")
                  << texts.bound() << texts.BoundScale() << ")";
    }
    // All three vectors grow in the order of GetEnabled, so index i of each refers to the same
    // estimate.
    lower_bounds.push_back(estimate->lower_bound());
    upper_bounds.push_back(estimate->upper_bound());
    start_values.push_back(value);
  }

  // The final model run inside the search has already left the estimates at the result.
  adolc::Engine engine;
  model::StateChecks& state_checks = model::StateChecks::Instance();
  state_checks.ForgetRefusedPoints();
  // Only the MCMC run reads the Hessian, as the covariance of its proposals.
  engine.set_curvature_wanted(Model::Instance()->run_mode() == RunMode::kMCMC);
  // The engine writes its Hessian into hessian_, and only asks for the curvature in an MCMC run.
  engine.optimise(callback, start_values, lower_bounds, upper_bounds, max_iterations_, max_evaluations_, tolerance_,
                  &hessian_, true);
  // The final run inside the search was at the best point.
  for (const std::string& warning : state_checks.TakeLimitWarnings()) LOG_WARNING() << warning;
  // Only result code 1 counts as converged; every other code is recorded as not converged.
  ending_ = {engine.result_code() == 1, engine.ending(), engine.searches(), engine.hessian_checks(),
             FlatEstimates(callback, engine.verdict())};
  if (ending_.converged) {
    // Loose estimates are collected only for a converged fit; an index that CandidateEstimate does
    // not map to an estimate is skipped.
    for (const MinimumCheck::Loose& loose : engine.verdict().loose) {
      if (const Estimate* estimate = callback.CandidateEstimate(loose.estimate))
        ending_.loose_estimates.push_back(estimate);
    }
  }
  RefuseAFitItsBlocksRefuse();
  TakeHessianSource(engine);
}

std::vector<const Estimate*> ADOLC::FlatEstimates(const adolc::CallBack& callback,
                                                  const MinimumCheck::Verdict& verdict) {
  // The verdict's estimates are the search's candidates.
  std::vector<const Estimate*> flat;
  // Only the first direction flagged flat is used, because of the break below; with no flat
  // direction the list stays empty.
  for (const MinimumCheck::Direction& direction : verdict.not_positive) {
    if (!direction.flat) continue;
    for (const std::pair<std::size_t, double>& weight : direction.weights) {
      // Estimates keep the order of the direction's weights, and a weight whose index maps to no
      // estimate is dropped.
      if (const Estimate* estimate = callback.CandidateEstimate(weight.first)) flat.push_back(estimate);
    }
    break;
  }
  return flat;
}

void ADOLC::TakeHessianSource(const adolc::Engine& engine) {
  // Empty when the Hessian is the curvature at the fit; otherwise it holds the engine's reason why
  // it is not.
  curvature_fault_ = engine.hessian_from_curvature() ? std::string() : engine.curvature_fault();
}

}  // namespace minimisers
}  // namespace korvel
