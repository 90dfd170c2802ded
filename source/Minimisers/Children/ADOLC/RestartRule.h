// When a fit searches again after a search has ended: a search that its check refuses, or that stopped where the
// curvature predicts more than a margin still to gain, starts anew from its best point with a fresh approximation of
// the curvature, and with a tighter tolerance where the gradient test stopped it; each further search must gain more
// than the margin, and a fit searches again only a few times and within its limits. A search that has taken many
// iterations without converging is stopped and started afresh the same way.
#ifndef KORVEL_MINIMISERS_CHILDREN_ADOLC_RESTARTRULE_H_
#define KORVEL_MINIMISERS_CHILDREN_ADOLC_RESTARTRULE_H_

#include "Minimisers/Children/ADOLC/FMM.h"

namespace korvel {
namespace minimisers {
namespace adolc {

class RestartRule {
 public:
  // The most searches a fit makes after its first.
  static constexpr int kMostRestarts = 4;
  // What a restart's tolerance is of the last, where the gradient test stopped the last search.
  static constexpr double kTighter = 0.01;
  // The iterations after which a search that may be followed by another is started afresh from its best point, at
  // least, and per estimate. Its approximation of the curvature is learned from about as many steps as there are
  // estimates: a search still going after many times that is steered by curvature learned far behind it, and
  // crawls (random starts of the example's fit that ran to the limit of 1000 iterations converge within 250 or so
  // from a fresh start).
  static constexpr int kLeastIterationsBeforeAFreshStart = 250;
  static constexpr int kIterationsBeforeAFreshStartPerEstimate = 5;

  // How many iterations a search over estimates takes before it is started afresh.
  static int IterationsBeforeAFreshStart(int estimates);

  // How one search ended.
  struct Ended {
    FMM::Stop stop = FMM::Stop::kNone;
    // The search's best point passed its check: a minimum within the bounds, no estimate at a bound.
    bool minimum = false;
    // What the check predicts the objective could still fall by there.
    double further_decrease = 0.0;
    // The score where the search started and at its best point.
    double start_score = 0.0;
    double best_score = 0.0;
    double tolerance = 0.0;
    // Whether the search took a step from its start.
    bool moved = false;
    // The search was stopped, unconverged, after IterationsBeforeAFreshStart.
    bool crawled = false;
  };
  // Whether to search again, and with what tolerance.
  struct Decision {
    bool restart = false;
    double tolerance = 0.0;
  };

  // After a search that ended as given, when restarts searches have followed the first and the fit has the given
  // evaluations and iterations left of its limits.
  static Decision After(const Ended& ended, int restarts, int evaluations_left, int iterations_left);
};

}  // namespace adolc
}  // namespace minimisers
}  // namespace korvel

#endif  // KORVEL_MINIMISERS_CHILDREN_ADOLC_RESTARTRULE_H_
