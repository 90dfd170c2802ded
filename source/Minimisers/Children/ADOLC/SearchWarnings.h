// The warnings a fit ends with, written from the outcome of its last search: a limit that stopped it, an estimate it
// left at a bound or that a bound holds, and a best point whose curvature shows no minimum; and the text of each.
#ifndef KORVEL_MINIMISERS_CHILDREN_ADOLC_SEARCHWARNINGS_H_
#define KORVEL_MINIMISERS_CHILDREN_ADOLC_SEARCHWARNINGS_H_

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "Minimisers/Children/ADOLC/FMM.h"
#include "Minimisers/Children/ADOLC/RestartRule.h"
#include "Minimisers/Children/ADOLC/SearchOutcome.h"
#include "Minimisers/MinimumCheck.h"

namespace korvel {

class Estimate;

namespace minimisers {
namespace adolc {

class BoundedPoint;
class CallBack;

class SearchWarnings {
 public:
  // What the warnings of a fit's ending read besides its last search's outcome.
  struct Ending {
    const SearchOutcome& outcome;
    // Where the search left the estimates, and their labels.
    const BoundedPoint& point;
    const CallBack& callback;
    // Why the fit ends.
    RestartRule::End end;
    // The limit that stopped the search, where one did, and the user's limit of it for the fit.
    FMM::Limit limit;
    int limit_maximum;
    // Whether the search, within what the fit had left when it started, ran out of evaluations or iterations for
    // another search.
    bool out_of_evaluations;
    bool out_of_iterations;
  };
  // Writes the warnings of the fit's ending.
  static void Write(const Ending& ending);

  // The longest text of a warning on the curvature: a long one buries what it says.
  static constexpr std::size_t kMaxCurvatureText = 1000;

  // Where the search left one estimate, beside one of its bounds.
  struct Candidate {
    std::string label;
    // Null for a function that stands in for the model.
    const Estimate* estimate;
    // On the scale of the bounds.
    double value;
    double bound;
    // 1 the upper bound, -1 the lower.
    int side;
    // On the search's scale, where the bounds are -1 and 1.
    double scaled;
  };
  using Labels = std::function<std::string(std::size_t)>;
  // What can still change the result of a fit that ends at a point that is no fit, from why it searched no
  // further: only advice that can change the result is given.
  struct Remedies {
    // Why the fit searched no further, a sentence of its own; empty where the warning says it already.
    std::string searched_no_further;
    // The fit ran out of evaluations or of iterations for another search.
    bool more_evaluations = false;
    bool more_iterations = false;
    // The gradient test stopped the last search short of the tightest tolerance.
    bool tighter_tolerance = false;
  };
  // The sentences of what to do, after why the fit searched no further: starting elsewhere always helps.
  static std::string WhatToDo(const Remedies& remedies);

  static std::string LimitReached(FMM::Limit limit, int maximum);
  // What stopped a search that failed, in a user's words.
  static std::string Stopped(FMM::Stop stop);
  // A search that failed, reported at the best point it accepted, where the objective is objective, with what the
  // curvature there shows.
  static std::string SearchFailed(FMM::Stop stop, double objective, const MinimumCheck::Verdict& verdict,
                                  const Remedies& remedies);
  static std::string AtBound(const Candidate& candidate);
  static std::string FoldedBack(const Candidate& candidate);
  // drifted, where not empty, is what Drifted says of the estimate, in place of the advice to widen the bound.
  static std::string HeldAtItsBound(const Candidate& candidate, const HeldAtBound& held,
                                    const std::string& drifted = "");
  // An estimate whose Newton step crosses the bound of candidate, at a fit: the objective falls by no more than the
  // check's margin up to the bound.
  static std::string HeldByBound(const Candidate& candidate, const MinimumCheck::HeldByBound& held,
                                 const std::string& drifted = "");
  // What to do about an estimate held by a bound along a direction the objective hardly fixes: not widen the bound.
  static std::string Drifted(const Candidate& candidate, const Drift& drift, const Labels& label);
  // At a fit, the estimates that move the objective by at most the check's margin across their bounds: each at its
  // value beside its farther bound, with what the curvature predicts the objective to change by up to that bound.
  static std::string Loose(const std::vector<Candidate>& candidates, const std::vector<double>& changes);
  // The same at a point that is no fit, where the objective falls by more: held by the bound when the search stands
  // near it, otherwise a search that stopped short.
  static std::string NotHeldByBound(const Candidate& candidate, const MinimumCheck::HeldByBound& held,
                                    const Remedies& remedies);
  // A best point on a kink along the given estimates, where the gradient is the slope of one side only, with the
  // catches that meet their caps there, if any.
  static std::string Kinks(const std::vector<Kink>& kinks, const std::vector<processes::CatchCaps::Met>& catches,
                           const Labels& label);
  static std::string CurvatureNotFinite(const MinimumCheck::Verdict& verdict, const Labels& label);
  // At most kMaxCurvatureText characters, however many directions and estimates there are.
  static std::string NotMinimum(const MinimumCheck::Verdict& verdict, const Labels& label, const Remedies& remedies);
  // A point on a kink, whose curvature shows no direction that the kink has no part in.
  static std::string OnTheKink(const Remedies& remedies);
  // A point where the objective falls by further_decrease inside the bounds, more than a fit may leave.
  static std::string NotYetMinimum(const MinimumCheck::Verdict& verdict, double further_decrease, const Labels& label,
                                   const Remedies& remedies);
};

}  // namespace adolc
}  // namespace minimisers
}  // namespace korvel

#endif  // KORVEL_MINIMISERS_CHILDREN_ADOLC_SEARCHWARNINGS_H_
