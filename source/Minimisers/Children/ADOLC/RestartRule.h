// What a fit does after one of its searches ends. It ends where the search converged or a limit stopped it.
// Otherwise it searches again from the best point with a fresh approximation of the curvature: with the same
// tolerance while the searches gain more than the margin, with a tighter one once they stop gaining it (or where the
// gradient test stopped a search), until the tightest tolerance gains nothing either. A search that takes many
// iterations without converging is stopped so that a fresh search can take over from its best point. Where a fresh
// search gains no more than the margin, the search before it goes on with the curvature it had learned, so that the
// fit never ends where a fresh search failed when the search before it, left to run, would have gone further: one
// stopped to start afresh goes on where it stood, one that ended goes on from the best point.
#ifndef KORVEL_MINIMISERS_CHILDREN_ADOLC_RESTARTRULE_H_
#define KORVEL_MINIMISERS_CHILDREN_ADOLC_RESTARTRULE_H_

#include "Minimisers/Children/ADOLC/SearchOutcome.h"

namespace korvel {
namespace minimisers {
namespace adolc {

class RestartRule {
 public:
  // The most searches a fit makes, a search that goes on after a fresh one counted again.
  static constexpr int kMostSearches = 10;
  // What a tighter tolerance is of the last.
  static constexpr double kTighter = 0.01;
  // The tightest tolerance a fit tightens to: the gradient test then asks for a gradient a trillionth of the
  // objective, where the step test or the line search ends a search first.
  static constexpr double kTightest = 1e-12;
  // The iterations after which a search is stopped to start afresh from its best point, at least, and per estimate.
  // Its approximation of the curvature is learned from about as many steps as there are estimates: a search still
  // going after many times that is steered by curvature learned far behind it, and crawls (random starts of the
  // example's fit that ran to the limit of 1000 iterations converge within 250 or so from a fresh start).
  static constexpr int kLeastIterationsBeforeAFreshStart = 250;
  static constexpr int kIterationsBeforeAFreshStartPerEstimate = 5;

  // How many iterations a search over estimates takes before it is stopped to start afresh.
  static int IterationsBeforeAFreshStart(int estimates);
  // Whether the search-th search of a fit may be stopped to start afresh: only where both the fresh search and the
  // stopped one's going on fit within the fit's searches.
  static bool MayStopToStartAfresh(int search);

  // The fit, as the search that ended leaves it.
  struct Fit {
    // The searches made, the one that ended included.
    int searches = 1;
    int evaluations_left = 0;
    int iterations_left = 0;
    // The search that ended is a fresh one after a search that can go on with the curvature it learned: one stopped to
    // start afresh, or one that ended where the fresh one started.
    bool earlier_can_go_on = false;
  };
  enum class Next {
    kEnd,
    // A new search from the best point, with a fresh approximation of the curvature.
    kFresh,
    // The search before a fresh one goes on with the curvature it had learned.
    kGoOn,
  };
  // Why a fit ends.
  enum class End {
    kNone,
    kConverged,
    kLimit,
    // The searches or the evaluations and iterations left allow no further search.
    kNoRoom,
    // A search from the same point would repeat the last one step for step.
    kWouldRepeat,
    // The searches stopped gaining at the tightest tolerance.
    kTightest,
  };
  struct Decision {
    Next next = Next::kEnd;
    End end = End::kNone;
    // The tolerance of a fresh search.
    double tolerance = 0.0;
  };

  static Decision After(const SearchOutcome& ended, const Fit& fit);
};

}  // namespace adolc
}  // namespace minimisers
}  // namespace korvel

#endif  // KORVEL_MINIMISERS_CHILDREN_ADOLC_RESTARTRULE_H_
