// What a fit does after one of its searches ends. It ends where the search converged or a limit stopped it. A
// search that takes many iterations without converging is stopped so that a fresh search can take over from its
// best point; where that fresh search gains no more than the margin, the stopped one goes on where it stood, so that
// the fit does not end where the fresh search failed, and where it crawls still after as many iterations again, a
// trust-region search takes over from its best point. A quasi-Newton search whose best point is no fit is followed by a
// fresh one from there while the searches gain more than the margin; where one stalls, gaining no more, a trust-region
// search goes on from its best point, with steps that do not trust the direction of a gradient that is the slope of one
// side of a kink, and another after it while they gain, then a fresh quasi-Newton search. A fresh search that gains no
// more than the margin after a quasi-Newton search that gained is followed by one that begins with what that search
// had learned, as a search never stopped would have gone on. The round ends where a trust-region search and a fresh
// search, one after the other, each gained no more than the margin, or where it made the most searches.
#ifndef KORVEL_MINIMISERS_CHILDREN_ADOLC_RESTARTRULE_H_
#define KORVEL_MINIMISERS_CHILDREN_ADOLC_RESTARTRULE_H_

#include "Minimisers/Children/ADOLC/SearchOutcome.h"

namespace korvel {
namespace minimisers {
namespace adolc {

class RestartRule {
 public:
  // The most searches a round of the fit makes, a search that goes on after a fresh one counted again.
  static constexpr int kMostSearches = 20;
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
  // Whether the search-th search of a fit may be stopped to start afresh (or, going on, stopped again): only where
  // both the fresh search and the stopped one's going on (or the trust-region search) fit within the fit's searches.
  static bool MayStopToStartAfresh(int search);

  // The fit, as the search that ended leaves it.
  struct Fit {
    // The searches made, the one that ended included.
    int searches = 1;
    int evaluations_left = 0;
    int iterations_left = 0;
    // The search that ended is a fresh one after a search stopped to start afresh, which can go on where it stood,
    // and the objective at that search's best point, its bound penalty left out (a fresh search that starts from
    // there, mapped back inside the bounds, starts below the score with the penalty): a fresh search takes over
    // only where it ends lower by more than the margin, as where it started from a point moved in from a bound.
    bool earlier_can_go_on = false;
    double earlier_best_objective = 0.0;
    // The outcome of the search before the one that ended, if any.
    const SearchOutcome* before = nullptr;
    // Whether the search before the one that ended is a quasi-Newton search whose approximation of the curvature,
    // shaped by at least as many updates as there are estimates, is kept for a search after them.
    bool learned_kept = false;
  };
  enum class Next {
    kEnd,
    // A new search from the best point, with a fresh approximation of the curvature.
    kFresh,
    // The search before a fresh one goes on with the curvature it had learned.
    kGoOn,
    // A quasi-Newton search from the best point that begins with the approximation of the curvature that the
    // quasi-Newton search before the last had learned.
    kLearned,
    // A trust-region search from the best point.
    kRegion,
  };
  // Why a fit ends.
  enum class End {
    kNone,
    kConverged,
    kLimit,
    // The evaluations and iterations left allow no further search.
    kNoRoom,
    // The round made the most searches a round makes: the engine begins another where the round gained.
    kMostSearches,
    // A trust-region search and a fresh quasi-Newton search after each other gained no more than the margin: the
    // next would begin as the last of its kind did, or so near it that it could gain no more.
    kSearchesStopGaining,
    // Their searches having stopped gaining, the fit begun again from its best point as a fit started there begins
    // gained no more than the margin: the engine's ending, which the rule for one search never gives.
    kBegunAgainStopsGaining,
  };
  struct Decision {
    Next next = Next::kEnd;
    End end = End::kNone;
    // The tolerance of the next search, which a trust-region search hands on to the quasi-Newton search after it.
    double tolerance = 0.0;
  };

  static Decision After(const SearchOutcome& ended, const Fit& fit);
};

}  // namespace adolc
}  // namespace minimisers
}  // namespace korvel

#endif  // KORVEL_MINIMISERS_CHILDREN_ADOLC_RESTARTRULE_H_
