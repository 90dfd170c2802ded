// The minimiser of type "adolc": a quasi-Newton search on an unbounded scale with gradients from automatic
// differentiation of the whole model run.
#ifndef KORVEL_MINIMISERS_CHILDREN_ADOLC_H_
#define KORVEL_MINIMISERS_CHILDREN_ADOLC_H_

#include "Utilities/Types.h"

#include <vector>

#include "Minimisers/Minimiser.h"
#include "Minimisers/MinimumCheck.h"

namespace korvel {
namespace minimisers {

namespace adolc {
class CallBack;
class Engine;
}  // namespace adolc

class ADOLC : public Minimiser {
 public:
  ADOLC();
  ~ADOLC() override = default;

  // Searches from the enabled estimates' current values, which must lie within their bounds.
  void Execute() override;

  int max_iterations() const { return max_iterations_; }
  int max_evaluations() const { return max_evaluations_; }
  double tolerance() const { return tolerance_; }

 protected:
  // The tolerance must be above 0.
  void DoValidate() override;
  void DoBuild() override {}
  void DoReset() override {}

 private:
  // Says where the Hessian the engine wrote came from, and why it is not the curvature at the fit where it is not.
  void TakeHessianSource(const adolc::Engine& engine);
  // The estimates of the first flat direction that the check of the fit's last search found, largest weight first.
  static std::vector<const Estimate*> FlatEstimates(const adolc::CallBack& callback,
                                                    const MinimumCheck::Verdict& verdict);

  int max_iterations_ = 1000;
  int max_evaluations_ = 4000;
  double tolerance_ = 0.02;
  // Accepted and stored; the search has no minimum step of its own.
  double step_size_ = 1e-7;
};

}  // namespace minimisers
}  // namespace korvel

#endif  // KORVEL_MINIMISERS_CHILDREN_ADOLC_H_
