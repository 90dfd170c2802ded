// How one search of a fit ended, worked out once where it ends: what stopped it, the estimates it left at their
// bounds, what the curvature at its best point shows and why that point is no fit, if it is none. The rule on
// searching again, the warnings and the trace all read this one account.
#ifndef KORVEL_MINIMISERS_CHILDREN_ADOLC_SEARCHOUTCOME_H_
#define KORVEL_MINIMISERS_CHILDREN_ADOLC_SEARCHOUTCOME_H_

#include <vector>

#include "Minimisers/Children/ADOLC/FMM.h"
#include "Minimisers/MinimumCheck.h"
#include "Processes/CatchCaps.h"

namespace korvel {
namespace minimisers {
namespace adolc {

// An estimate at a bound where the objective still falls beyond it: its slope there, on the estimate's scale, and
// what moving the rest of the way to the bound would gain, within the check's margin.
struct HeldAtBound {
  int estimate;
  int side;
  double slope;
  double decrease;
};

// An estimate along which the objective's slope differs either side of the point, on the search's scale: a kink.
struct Kink {
  int estimate;
  double below;
  double above;
};

// An estimate that a bound holds at a fit, moved back from the bound with the other estimates following it as the
// curvature has them, as far as half its bounds' width and their bounds allow: the objective changes by at most the
// check's margin, so the fit drifted to the bound along a direction the objective hardly fixes.
struct Drift {
  int estimate;
  // Where the move takes the estimate, on the scale of its bounds, and what the objective changes by there.
  double moved_to;
  double change;
  // The estimates that follow it furthest on the scale where each one's own curvature is 1, furthest first, and how
  // many others follow it.
  std::vector<int> followers;
  int other_followers;
};

struct SearchOutcome {
  // Why the best point is no fit, the first that applies; kNone at a fit.
  enum class Reason {
    kNone,
    // The evaluations or iterations of the fit ran out.
    kLimit,
    // Stopped after many iterations without converging, so that a search afresh can follow.
    kCrawled,
    // An estimate at or beyond a bound that does not hold it.
    kAtBound,
    kCurvatureNotFinite,
    kNotCurvingUp,
    // The curvature predicts more than the margin still to gain.
    kMoreToGain,
  };

  Reason reason = Reason::kNone;
  // What ended the quasi-Newton search; kNone where the fit stopped it to start afresh.
  FMM::Stop stop = FMM::Stop::kNone;
  // The estimates at a bound that the bound holds, and the first other estimate at or beyond a bound, -1 for none.
  std::vector<HeldAtBound> held_at_bound;
  int at_bound = -1;
  // Whether the curvature at the best point was taken, which happens only where it decides the ending or the next
  // search, and what it showed.
  bool checked = false;
  MinimumCheck::Verdict verdict;
  // What the curvature predicts the objective could still fall by inside the bounds, with what moving each held
  // estimate up to its bound would add; 0 where the curvature was not taken.
  double further_decrease = 0.0;
  double start_score = 0.0;
  double best_score = 0.0;
  // The objective itself at the best point, the bound penalty there left out.
  double best_objective = 0.0;
  double tolerance = 0.0;
  // Whether it was a trust-region search, and, at its best point where that is no fit, the estimates along which the
  // objective has a kink there.
  bool within_regions = false;
  // Whether it is a search stopped to start afresh that went on after the fresh search failed, and whether it began
  // with the approximation of the curvature a quasi-Newton search before it had learned.
  bool went_on = false;
  bool learned = false;
  std::vector<Kink> kinks;
  // At a fit, the estimates that a bound holds along a direction the objective hardly fixes.
  std::vector<Drift> drifts;
  // Where there are kinks, the catches that meet their caps there: cut at u_max on one side of the point along a
  // kink's estimate and not on the other.
  std::vector<processes::CatchCaps::Met> catches_at_cap;

  // Takes the verdict of the curvature at the best point, of a search that ended with no estimate at a bound that
  // does not hold it: what the objective could still fall by, and why the point is no fit, if it is none.
  void TakeVerdict(const MinimumCheck::Verdict& taken);
  // Drops from the verdict the flat directions in which an estimate with a kink has a part: along such a direction
  // the curvature is that of one side of the kink, and says nothing of how the objective changes along it.
  void ForgetFlatAlongKinks();

  bool converged() const { return reason == Reason::kNone; }
  // Whether its line search found nothing lower: a trust-region search that ends in its smallest region ends where
  // no step lowers the objective, as a converged search does, and is told apart from this.
  bool line_search_failed() const {
    return stop == FMM::Stop::kStepTooSmall || stop == FMM::Stop::kLineSearchLoops || stop == FMM::Stop::kMaxSteps;
  }
  double gain() const { return start_score - best_score; }
  // Whether the search gained more than is worth searching for.
  bool gained() const { return gain() > MinimumCheck::kMargin; }
};

}  // namespace adolc
}  // namespace minimisers
}  // namespace korvel

#endif  // KORVEL_MINIMISERS_CHILDREN_ADOLC_SEARCHOUTCOME_H_
