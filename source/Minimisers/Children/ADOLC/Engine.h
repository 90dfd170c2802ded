// Runs one bounded minimisation, a fit: one quasi-Newton search over the estimates on an unbounded scale, and the
// searches that follow it from its best point as the restart rule says, within the fit's limits; where they stop
// gaining, further rounds of searches from the best point, each begun as a fit started there begins; then the fit's
// ending, the final model run at its best point and the Hessian in estimate units.
#ifndef KORVEL_MINIMISERS_CHILDREN_ADOLC_ENGINE_H_
#define KORVEL_MINIMISERS_CHILDREN_ADOLC_ENGINE_H_

#include "Utilities/Types.h"

#include <memory>
#include <string>
#include <vector>

#include "Minimisers/Children/ADOLC/BoundedSearch.h"
#include "Minimisers/Children/ADOLC/RestartRule.h"
#include "Minimisers/Children/ADOLC/TapeBuffers.h"

namespace korvel {
namespace minimisers {
namespace adolc {

class CallBack;
class Trace;

class Engine {
 public:
  Engine() = default;
  virtual ~Engine() = default;

  // Minimises callback over the bounded values, starting from start_values, and writes the estimation trace to
  // standard output. A search that does not settle at a minimum is followed by others from its best point, as
  // RestartRule says, within max_iterations and max_evaluations for them all. When hessian is given, its first rows
  // and columns receive the Hessian at the end, in estimate units when scale_hessian is set (see
  // hessian_from_curvature). Returns the objective of the final model run, made at the last search's best point.
  adouble optimise(CallBack& callback, const std::vector<adouble>& start_values,
                   const std::vector<adouble>& lower_bounds, const std::vector<adouble>& upper_bounds,
                   int max_iterations, int max_evaluations, double gradient_tolerance,
                   std::vector<std::vector<double>>* hessian, bool scale_hessian);

  // Stops a search to start afresh after the given iterations in place of the restart rule's, so that tests can show
  // the fit's searches on small functions; 0 keeps the rule's.
  void set_iterations_before_a_fresh_start(int iterations) { iterations_before_a_fresh_start_ = iterations; }
  // Takes the curvature at the fit's best point where no check took it, before the final run, so that the Hessian
  // written in estimate units is that curvature wherever it is positive definite: for a run that reads the Hessian.
  void set_curvature_wanted(bool wanted) { curvature_wanted_ = wanted; }

  // 1 converged, 0 a limit reached, -1 no fit shown (the search failed, or its best point is no minimum).
  int result_code() const { return result_code_; }
  // The words the trace ended with: "VUZ CONVERGENCE", "Max Evaluations" or "Convergence Unclear".
  const std::string& ending() const { return ending_; }
  // Of all the searches of the fit.
  int iterations() const { return iterations_; }
  int evaluations() const { return evaluations_; }
  // How many searches the fit made in all its rounds (a search that went on after a fresh one counted again), and at
  // how many of their ends the curvature was taken.
  int searches() const { return searches_; }
  int hessian_checks() const { return hessian_checks_; }
  // The BFGS updates that shaped the last search's approximation of the Hessian, with those of the search whose
  // approximation it went on with.
  int updates() const { return updates_; }
  // Whether the Hessian written is the curvature of the objective at the best point, in estimate units, in place of
  // the search's approximation; and that curvature, where it was taken.
  bool hessian_from_curvature() const { return hessian_from_curvature_; }
  // Why the curvature at the fit is not that of a minimum, empty where it is (see BoundedSearch).
  const std::string& curvature_fault() const { return curvature_fault_; }
  // What the check found at the last search's best point, where it took the curvature.
  const MinimumCheck::Verdict& verdict() const { return verdict_; }
  int moving_estimates() const { return moving_estimates_; }
  const std::vector<adouble>& final_candidates() const { return final_candidates_; }
  // What the search's last tape held: its operations, locations and values.
  const TapeBuffers::Statistics& last_tape() const { return last_tape_; }

 private:
  // A search stopped to start afresh, waiting for the fresh search after it to end: where that gains no more than the
  // margin, the waiting one goes on where it stood, within what the fit has left.
  struct WaitingSearch {
    std::unique_ptr<BoundedSearch> search;
    // Its place among the fit's searches, and the fit's evaluations and iterations when it was stopped.
    int number = 0;
    int evaluations = 0;
    int iterations = 0;
  };

  // The fit's bounds on the estimates, which every search of every round keeps.
  struct Bounds {
    const std::vector<adouble>& lower;
    const std::vector<adouble>& upper;
  };
  // A round of the fit: its searches from one start, as the restart rule says, until the rule ends them; its last
  // search, whose best point is the round's, why the rule ended them, and what the round gained, its score at its
  // start less its best.
  struct Round {
    std::unique_ptr<BoundedSearch> search;
    RestartRule::Decision decision;
    double gain = 0.0;
  };
  // The number-th round of the fit, from start_values, within what the fit has left of its limits.
  Round RunRound(CallBack& callback, Trace& trace, const Bounds& bounds, const std::vector<adouble>& start_values,
                 const BoundedSearch::Limits& limits, double gradient_tolerance, int number);
  // The searches-th search of a round, within what the fit has left of its limits, as next says: a fresh search,
  // which begins with each estimate's own curvature where the check of the last took it, or a trust-region search
  // from the last's best point.
  std::unique_ptr<BoundedSearch> NewSearch(CallBack& callback, Trace& trace, const Bounds& bounds,
                                           const BoundedSearch::Limits& left, double tolerance, int searches,
                                           RestartRule::Next next, const BoundedSearch* last) const;
  // Where search backed away from trial points and ended short of a minimum without gaining, finds the estimates
  // the model's refusals block there (see BoundedSearch::RefusedDownhill), within what the fit has left, into
  // blocked_; whether it found any.
  bool FindBlocked(BoundedSearch& search, const BoundedSearch::Limits& limits);
  // The ending of the fit, told by its last search, the final run at its best point, the Hessian and the record.
  adouble Finish(BoundedSearch& search, RestartRule::End end, const BoundedSearch::Limits& limits,
                 std::vector<std::vector<double>>* hessian, bool scale_hessian);

  int iterations_before_a_fresh_start_ = 0;
  bool curvature_wanted_ = false;
  MinimumCheck::Verdict verdict_;
  int result_code_ = 0;
  std::string ending_;
  int iterations_ = 0;
  int evaluations_ = 0;
  int searches_ = 0;
  int hessian_checks_ = 0;
  // The estimates the last round found blocked, for the fit to hold.
  std::vector<int> blocked_;
  int updates_ = 0;
  bool hessian_from_curvature_ = false;
  std::string curvature_fault_;
  int moving_estimates_ = 0;
  std::vector<adouble> final_candidates_;
  TapeBuffers::Statistics last_tape_;
};

}  // namespace adolc
}  // namespace minimisers
}  // namespace korvel

#endif  // KORVEL_MINIMISERS_CHILDREN_ADOLC_ENGINE_H_
