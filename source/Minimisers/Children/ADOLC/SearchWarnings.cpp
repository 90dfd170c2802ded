/*
 * Turns how a search ended into the warnings written to the log. Write takes them in order: the
 * limit, then the estimates at bounds. At a converged fit it then writes what its bounds hold and
 * the estimates left loose; at a checked point that is no fit, WarnNoFit builds Remedies from the
 * restart rule's ending and writes one main warning. The public text builders only return strings,
 * and logging is left to Write and its helpers. Curvature texts are kept within kMaxCurvatureText
 * by JoinWithin budgets and, last, by Bounded.
 */
#include "Minimisers/Children/ADOLC/SearchWarnings.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

#include "Minimisers/BoundTexts.h"
#include "Minimisers/Children/ADOLC/BoundedPoint.h"
#include "Minimisers/Children/ADOLC/Callback.h"
#include "Minimisers/Children/ADOLC/SearchBounds.h"
#include "Utilities/Logging/Logging.h"
#include "Utilities/Math/BoundedTransform.h"
#include "Utilities/To.h"

namespace korvel {
namespace minimisers {
namespace adolc {

namespace {

using Direction = MinimumCheck::Direction;
using Verdict = MinimumCheck::Verdict;
using Reason = SearchOutcome::Reason;

// What every warning of an estimate that a bound stopped ends with, before its remedies.
constexpr const char* kCannotTell = ". The convergence test cannot tell a minimum there from a stall: ";
constexpr const char* kWidenOrStart = "widen the bound or start the search elsewhere";
// Closes a parenthesis that the caller opens before the scaled value.
constexpr const char* kSearchScale = " on the search's scale, where the bounds are -1 and 1)";
// The most directions a warning names, and the most estimates it names in each.
constexpr std::size_t kMostDirections = 5;
// Weights names no more estimates than this in a direction and counts the rest.
constexpr std::size_t kMostPerDirection = 3;
// The most estimates named for their gradient, and the share of the largest component they must reach.
constexpr std::size_t kMostSteepest = 3;
// With the largest component 2.0, naming stops at the first component whose size is below 0.2.
constexpr double kSteepestShare = 0.1;
// Room for the gradient's part of a warning on the curvature.
constexpr std::size_t kSteepestBudget = 250;

// Any positive side reads as upper, and zero or a negative side as lower.
const char* Side(int side) { return side > 0 ? "upper" : "lower"; }

// Six significant digits, as a stream writes a double by default.
std::string Number(double value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

// "; and 3 more" followed by what they are, or nothing when none is left out.
std::string LeftOut(std::size_t count, const std::string& separator, const std::string& what) {
  // An empty result lets callers always append it.
  if (count == 0) return "";
  return separator + "and " + std::to_string(count) + " more" + what;
}

// At most most_named of the items, joined by separator for as long as the text, with what follows it to say how
// many were left out, stays within budget characters; the first item is named whatever its length unless
// first_optional is set. named receives how many were.
std::string JoinWithin(const std::vector<std::string>& items, std::size_t most_named, const std::string& separator,
                       const std::string& what, std::size_t budget, std::size_t* named = nullptr,
                       bool first_optional = false) {
  std::string text;
  std::size_t count = 0;
  // The loop stops at most_named items, so the tail below also counts any items beyond that cap.
  for (; count < items.size() && count < most_named; ++count) {
    const std::string next = (count > 0 ? separator : "") + items[count];
    const std::size_t after = items.size() - count - 1;
    // Each candidate item is measured with the tail that would follow if it were the last one
    // named. For items "aa", "bb", "cc" with ", " and a budget of 16: "aa" plus ", and 2 more" is
    // 14 and fits, but "aa, bb" plus ", and 1 more" is 18, so the result is "aa, and 2 more". A
    // budget of npos lets every item up to the cap in.
    const bool fits = text.size() + next.size() + LeftOut(after, separator, what).size() <= budget;
    // The first item goes in even where it alone passes the budget, unless first_optional lets it
    // be dropped and counted instead.
    if (!fits && (count > 0 || first_optional)) break;
    text += next;
  }
  if (named != nullptr) *named = count;
  return text + LeftOut(items.size() - count, separator, what);
}

// The estimates of a direction with their weights, the largest first.
std::string Weights(const Direction& direction, const SearchWarnings::Labels& label) {
  std::vector<std::string> weights;
  for (const std::pair<std::size_t, double>& weight : direction.weights)
    weights.push_back(label(weight.first) + " (" + Number(weight.second) + ")");
  // No budget applies, so only kMostPerDirection limits the list, and the rest are counted with no
  // noun.
  return JoinWithin(weights, kMostPerDirection, ", ", "", std::string::npos);
}

// The estimates whose gradient on the scale of unit curvatures is largest, or nothing when it is 0 throughout.
std::string Steepest(const Verdict& verdict, const SearchWarnings::Labels& label) {
  // The first entry is taken as the largest, and the list is read as sorted by size, since the
  // loop stops at the first entry below the share.
  if (verdict.steepest.empty() || verdict.steepest[0].gradient == 0.0) return "";
  const double largest = std::fabs(verdict.steepest[0].gradient);
  std::vector<std::string> named;
  for (const MinimumCheck::Slope& slope : verdict.steepest) {
    if (named.size() == kMostSteepest || std::fabs(slope.gradient) < kSteepestShare * largest) break;
    named.push_back(label(slope.estimate) + " (" + Number(slope.gradient) + ")");
  }
  // The budget limits only the joined names; the lead phrase is added outside it.
  return ". On that scale the gradient is largest along " + JoinWithin(named, kMostSteepest, ", ", "", kSteepestBudget);
}

// What counts as flat, said after the flat directions.
std::string FlatNote(double largest_curvature) {
  // A largest curvature of 0 makes every direction flat, so no share of it is quoted.
  if (largest_curvature == 0.0) return " (its curvature is 0 in every direction)";
  return " (a curvature whose size is at most " + Number(MinimumCheck::kFlatShare) + " times the largest, " +
         Number(largest_curvature) + ", holds nothing but rounding: flat)";
}

// What to do about a point that is no minimum. A gradient component above 1 on the scale of unit curvatures means
// that along that estimate alone the objective falls by more than a half (half its square), fifty times what a fit
// may leave: the search stopped on a slope, and flat directions are not what to mend.
std::string Advice(const Verdict& verdict, bool any_flat, const SearchWarnings::Remedies& remedies) {
  // Steep means the first, largest gradient component passes 1 on the scale of unit curvatures.
  const bool steep = !verdict.steepest.empty() && std::fabs(verdict.steepest[0].gradient) > 1.0;
  const std::string what_to_do = SearchWarnings::WhatToDo(remedies);
  if (steep)
    return ": the objective still falls steeply there, and the search stopped short of a minimum. " + what_to_do;
  // Without flat directions, the advice on undetermined estimates is left out.
  if (!any_flat) return ". " + what_to_do;
  return ". " + what_to_do +
         "; an estimate that neither the data nor its prior determine has no curvature: fix it or give it a prior";
}

// Cut to kMaxCurvatureText characters, which only labels of hundreds of characters can need.
std::string Bounded(std::string text) {
  if (text.size() <= SearchWarnings::kMaxCurvatureText) return text;
  // Keeps three characters for the ellipsis, so a cut text is exactly kMaxCurvatureText long.
  text.resize(SearchWarnings::kMaxCurvatureText - 3);
  return text + "...";
}

// "the catch of process fishing meets its cap u_max in 1985 and 1990", and of the other processes after it, at most
// kMostYears years each.
std::string CatchesAtCap(const std::vector<processes::CatchCaps::Met>& catches) {
  constexpr std::size_t kMostYears = 8;
  std::ostringstream text;
  for (std::size_t p = 0; p < catches.size(); ++p) {
    const std::vector<unsigned>& years = catches[p].years;
    // The first process carries the full phrase, the last is joined by ", and that of", and any
    // between by ", that of".
    text << (p == 0                    ? "the catch of process "
             : p + 1 == catches.size() ? ", and that of process "
                                       : ", that of process ")
         << catches[p].process << (p == 0 ? " meets its cap u_max" : "") << " in";
    // With more than kMostYears years, one slot goes to the count: nine years give seven named and
    // "and 2 other years". With eight or fewer, all are named and the last is joined by " and ".
    const std::size_t named = years.size() > kMostYears ? kMostYears - 1 : years.size();
    for (std::size_t k = 0; k < named; ++k) text << (k == 0 ? " " : k + 1 == years.size() ? " and " : ", ") << years[k];
    if (named < years.size()) text << " and " << years.size() - named << " other years";
  }
  return text.str();
}

// The side picks which bound is reported, and the label, estimate, value and scaled value come
// from the callback and the point.
SearchWarnings::Candidate CandidateAt(const SearchWarnings::Ending& ending, int i, int side) {
  return {ending.callback.CandidateLabel(i),
          ending.callback.CandidateEstimate(i),
          ending.point.value(i),
          ending.point.bound(i, side),
          side,
          ending.point.scaled(i)};
}

// What the fit says of an estimate that a bound holds along a direction the objective hardly fixes, or nothing
// where the bound holds it otherwise.
std::string DriftedText(const SearchWarnings::Ending& ending, const SearchWarnings::Candidate& candidate,
                        int estimate) {
  // Uses the first drift found for the estimate. The empty result tells callers to close with
  // their own advice to widen the bound.
  for (const Drift& drift : ending.outcome.drifts) {
    if (drift.estimate == estimate)
      return SearchWarnings::Drifted(candidate, drift,
                                     [&ending](std::size_t i) { return ending.callback.CandidateLabel(i); });
  }
  return "";
}

// The warnings for estimates at their bounds: those held there only where the fit converged, since a bound that
// holds a fit says nothing of a point that is no fit.
void WarnAtBounds(const SearchWarnings::Ending& ending) {
  const SearchOutcome& outcome = ending.outcome;
  // Held estimates are reported only at a fit. Below they are skipped whether or not the fit
  // converged, so at a point that is no fit they get no warning here.
  if (outcome.converged()) {
    for (const HeldAtBound& at : outcome.held_at_bound) {
      const SearchWarnings::Candidate candidate = CandidateAt(ending, at.estimate, at.side);
      LOG_WARNING() << SearchWarnings::HeldAtItsBound(candidate, at, DriftedText(ending, candidate, at.estimate));
    }
  }
  for (int i = 0; i < ending.point.size(); ++i) {
    const double scaled = ending.point.scaled(i);
    const int bound = utilities::math::ReachedBound(scaled);
    // Any free estimate at a bound that does not hold it gets one warning: folded back where the
    // search went past the bound, otherwise at the bound.
    if (ending.point.fixed(i) || bound == 0 || SearchBounds::Holds(outcome.held_at_bound, i)) continue;
    if (utilities::math::FoldedBack(scaled))
      LOG_WARNING() << SearchWarnings::FoldedBack(CandidateAt(ending, i, bound));
    else
      LOG_WARNING() << SearchWarnings::AtBound(CandidateAt(ending, i, bound));
  }
}

// The warnings of what the curvature shows at a best point that is no fit, and what to do.
void WarnNoFit(const SearchWarnings::Ending& ending) {
  const SearchOutcome& outcome = ending.outcome;
  SearchWarnings::Remedies remedies;
  std::ostringstream why;
  // Both kinds of stalled ending share the account of the searches, and the begun-again one adds a
  // clause. Other endings leave the reason for searching no further empty.
  if (ending.end == RestartRule::End::kSearchesStopGaining || ending.end == RestartRule::End::kBegunAgainStopsGaining) {
    why << "The fit went on from where its quasi-Newton searches stalled with trust-region searches and fresh "
           "searches, until one of each after the other gained no more than "
        << MinimumCheck::kMargin;
    if (ending.end == RestartRule::End::kBegunAgainStopsGaining)
      why << ", and begun again from its best point as a fit started there begins, it gained no more than that";
  } else if (ending.end == RestartRule::End::kMostSearches) {
    why << "The fit made the most searches it makes, " << RestartRule::kMostSearches;
    // A tighter tolerance is offered only where the gradient test stopped the last search, as that
    // test divides by the objective's size.
    remedies.tighter_tolerance = outcome.stop == FMM::Stop::kGradientTest;
  } else if (ending.end == RestartRule::End::kNoRoom) {
    remedies.more_evaluations = ending.out_of_evaluations;
    remedies.more_iterations = ending.out_of_iterations;
    // Where no room was left but neither limit ran out, the text falls back to the count of
    // searches.
    if (!remedies.more_evaluations && !remedies.more_iterations)
      why << "The fit made the most searches it makes, " << RestartRule::kMostSearches;
    remedies.tighter_tolerance = outcome.stop == FMM::Stop::kGradientTest;
  }
  remedies.searched_no_further = why.str();
  const Verdict& verdict = outcome.verdict;
  const SearchWarnings::Labels label = [&ending](std::size_t i) { return ending.callback.CandidateLabel(i); };
  for (const MinimumCheck::HeldByBound& held : verdict.held_by_bound) {
    // At a point that is no fit, only bounds that hide more than the margin up to them are
    // reported.
    if (held.decrease_to_bound > MinimumCheck::kMargin)
      LOG_WARNING() << SearchWarnings::NotHeldByBound(CandidateAt(ending, static_cast<int>(held.estimate), held.bound),
                                                      held, remedies);
  }
  // The kink warning goes first so that OnTheKink can refer to "the kink above".
  if (!outcome.kinks.empty()) LOG_WARNING() << SearchWarnings::Kinks(outcome.kinks, outcome.catches_at_cap, label);
  // A failed line search takes the place of any curvature warning, whatever the reason says.
  if (outcome.line_search_failed()) {
    LOG_WARNING() << SearchWarnings::SearchFailed(outcome.stop, outcome.best_score, verdict, remedies);
  } else if (outcome.reason == Reason::kCurvatureNotFinite) {
    LOG_WARNING() << SearchWarnings::CurvatureNotFinite(verdict, label);
  } else if (outcome.reason == Reason::kNotCurvingUp) {
    // Where every direction it found lies along a kink, the curvature shows nothing of them: what is left to say is
    // why the fit searched no further.
    if (verdict.not_positive.empty())
      LOG_WARNING() << SearchWarnings::OnTheKink(remedies);
    else
      LOG_WARNING() << SearchWarnings::NotMinimum(verdict, label, remedies);
  } else if (outcome.reason == Reason::kMoreToGain) {
    // The decrease passed is the outcome's, with the held estimates' gains included, not the
    // verdict's alone.
    LOG_WARNING() << SearchWarnings::NotYetMinimum(verdict, outcome.further_decrease, label, remedies);
  }
}

// The estimates that the fit leaves moving the objective by at most the margin across their bounds, each beside the
// farther of its bounds.
void WarnOfLoose(const SearchWarnings::Ending& ending) {
  const std::vector<MinimumCheck::Loose>& loose = ending.outcome.verdict.loose;
  if (loose.empty()) return;
  std::vector<SearchWarnings::Candidate> candidates;
  std::vector<double> changes;
  for (const MinimumCheck::Loose& estimate : loose) {
    const int i = static_cast<int>(estimate.estimate);
    const BoundedPoint& point = ending.point;
    candidates.push_back(
        CandidateAt(ending, i, point.upper(i) - point.value(i) >= point.value(i) - point.lower(i) ? 1 : -1));
    changes.push_back(estimate.change);
  }
  LOG_WARNING() << SearchWarnings::Loose(candidates, changes);
}

}  // namespace

void SearchWarnings::Write(const Ending& ending) {
  const SearchOutcome& outcome = ending.outcome;
  // The limit warning comes first, as it tells the reader that the reports after it are not of a
  // fit.
  if (outcome.reason == Reason::kLimit) LOG_WARNING() << LimitReached(ending.limit, ending.limit_maximum);
  WarnAtBounds(ending);
  if (outcome.converged()) {
    for (const MinimumCheck::HeldByBound& held : outcome.verdict.held_by_bound) {
      const Candidate candidate = CandidateAt(ending, static_cast<int>(held.estimate), held.bound);
      LOG_WARNING() << HeldByBound(candidate, held, DriftedText(ending, candidate, static_cast<int>(held.estimate)));
    }
    WarnOfLoose(ending);
  } else if (outcome.checked) {
    WarnNoFit(ending);
  }
}

std::string SearchWarnings::WhatToDo(const Remedies& remedies) {
  // Always offers starting elsewhere; more room and a tighter tolerance follow only where the
  // remedies call for them.
  std::vector<std::string> remedy = {"Start the search elsewhere"};
  if (remedies.more_evaluations || remedies.more_iterations) {
    // Both flags give "allow it more evaluations and iterations", and either alone names just its
    // own.
    remedy.push_back(std::string("allow it more ") + (remedies.more_evaluations && remedies.more_iterations
                                                          ? "evaluations and iterations"
                                                      : remedies.more_evaluations ? "evaluations"
                                                                                  : "iterations"));
  }
  if (remedies.tighter_tolerance) remedy.push_back("give it a tighter tolerance");
  // Any reason for searching no further comes first, as its own sentence.
  std::string text = remedies.searched_no_further.empty() ? "" : remedies.searched_no_further + ". ";
  return text + utilities::JoinAsAlternatives(remedy);
}

std::string SearchWarnings::LimitReached(FMM::Limit limit, int maximum) {
  const bool evaluations = limit == FMM::Limit::kEvaluations;
  std::ostringstream text;
  // The plural s is dropped only for a maximum of exactly 1.
  text << "The search stopped at its limit of " << maximum << (evaluations ? " function evaluation" : " iteration")
       << (maximum == 1 ? "" : "s")
       << ", before it converged: the reports that follow show the last point it accepted, not a fit. Allow it more "
          "with the minimiser's \""
       << (evaluations ? "evaluations" : "iterations") << "\", or start it nearer the fit";
  return text.str();
}

std::string SearchWarnings::Stopped(FMM::Stop stop) {
  switch (stop) {
    case FMM::Stop::kStepTooSmall:
      return "its line search found no lower point along its direction, however short the step";
    case FMM::Stop::kLineSearchLoops:
      return "its line search tried 200 points along one direction without finding a lower one";
    case FMM::Stop::kMaxSteps:
      return "it took five steps in a row of the longest length it allows";
    default:
      // Any other stop, including kNone, gets the general wording.
      return "it could go no further";
  }
}

std::string SearchWarnings::SearchFailed(FMM::Stop stop, double objective, const MinimumCheck::Verdict& verdict,
                                         const Remedies& remedies) {
  std::ostringstream text;
  text << "The search stopped because " << Stopped(stop)
       << ": the reports that follow show the best point it accepted, with the objective " << objective;
  // Follows TakeVerdict's order of reasons, but judges more to gain from the verdict alone,
  // without the held estimates' gains.
  if (!verdict.not_finite.empty())
    text << ", where the curvature of the objective cannot be computed";
  else if (!verdict.not_positive.empty())
    text << ", where the objective does not curve upwards in every direction";
  else if (verdict.FurtherDecrease() > MinimumCheck::kMargin)
    text << ", where the curvature predicts that the objective falls by a further " << verdict.FurtherDecrease();
  // Where the longest steps kept falling, the advice is to hold the estimates that run away rather
  // than the usual remedies.
  if (stop == FMM::Stop::kMaxSteps) {
    text << ", not a fit. The objective keeps falling along the longest steps: give the estimates that run away "
            "bounds or priors that hold them, or start the search elsewhere";
  } else {
    text << ", not a fit. " << WhatToDo(remedies)
         << ", or look for a part of the model that is not smooth there (a catch at its cap, a value at a cut-off)";
  }
  return text.str();
}

std::string SearchWarnings::AtBound(const Candidate& candidate) {
  // BoundTexts formats the value and bound of the estimate, and the scaled value follows in the
  // opened parenthesis.
  const BoundTexts texts(candidate.estimate, candidate.value, candidate.bound);
  std::ostringstream text;
  text << "The search ended with estimate " << candidate.label << " at or beyond its " << Side(candidate.side)
       << " bound: its value is " << texts.value() << " and the bound " << texts.bound() << texts.BothScale() << " ("
       << candidate.scaled << kSearchScale << kCannotTell << kWidenOrStart;
  return text.str();
}

std::string SearchWarnings::HeldAtItsBound(const Candidate& candidate, const HeldAtBound& held,
                                           const std::string& drifted) {
  const BoundTexts texts(candidate.estimate, candidate.value, candidate.bound);
  std::ostringstream text;
  text << "The search ended as converged with estimate " << candidate.label << " at its " << Side(candidate.side)
       << " bound, which holds it: its value is " << texts.value() << " and the bound " << texts.bound()
       << texts.BothScale() << " (" << candidate.scaled << kSearchScale
       << ", and the objective still falls beyond the bound, with the slope " << held.slope
       << " there; up to the bound it falls by only " << held.decrease << ", within the " << MinimumCheck::kMargin
       << " a fit may leave: the fit stands at the bound. "
       << (drifted.empty() ? "Widen it if it is not a limit you can defend" : drifted);
  return text.str();
}

std::string SearchWarnings::FoldedBack(const Candidate& candidate) {
  // Beyond +-1 the sine map turns back, so the value lies inside the bounds though the search went past one.
  const BoundTexts texts(candidate.estimate, candidate.value, candidate.bound);
  std::ostringstream text;
  text << "The search ended with estimate " << candidate.label << " beyond its " << Side(candidate.side) << " bound "
       << texts.bound() << " on the search's scale (" << candidate.scaled
       << ", where the bounds are -1 and 1): the search went past the bound and the map folded it back to the value "
       << texts.value() << texts.ValueScale() << kCannotTell << kWidenOrStart;
  return text.str();
}

std::string SearchWarnings::Loose(const std::vector<Candidate>& candidates, const std::vector<double>& changes) {
  constexpr std::size_t kMostNamed = 5;
  const bool one = candidates.size() == 1;
  std::vector<std::string> moves;
  // At most five moves are built, so the JoinWithin of moves below never needs to count any left
  // out.
  for (std::size_t k = 0; k < candidates.size() && k < kMostNamed; ++k) {
    const Candidate& candidate = candidates[k];
    const BoundTexts texts(candidate.estimate, candidate.value, candidate.bound);
    std::ostringstream move;
    move << (one ? "" : candidate.label + " ") << "from its value " << texts.value() << " to its "
         << Side(candidate.side) << " bound " << texts.bound() << texts.BothScale() << " changes the objective by "
         << changes[k];
    moves.push_back(move.str());
  }
  std::ostringstream text;
  text << "The search ended as converged at a minimum where ";
  // A single estimate is named once, so its move leaves out its label.
  if (one) {
    text << "estimate " << candidates[0].label << " moves the objective by at most " << MinimumCheck::kMargin
         << " across its bounds: the curvature there predicts that moving it alone " << moves[0]
         << ". The data and its prior fix it no closer than its bounds do, and its fitted value says little more "
            "than they";
    return text.str();
  }
  std::vector<std::string> names;
  for (const Candidate& candidate : candidates) names.push_back(candidate.label);
  // All names are passed in, so any past five are counted as " estimates".
  text << "estimates " << JoinWithin(names, kMostNamed, ", ", " estimates", std::string::npos) << " each move the "
       << "objective by at most " << MinimumCheck::kMargin << " across their bounds: the curvature there predicts "
       << "that moving one alone to the farther of its bounds changes the objective by no more than that (moving "
       << JoinWithin(moves, kMostNamed, "; ", "", std::string::npos)
       << "). The data and their priors fix them no closer than their bounds do, and their fitted values say little "
          "more than they";
  return text.str();
}

std::string SearchWarnings::Drifted(const Candidate& candidate, const Drift& drift, const Labels& label) {
  const BoundTexts texts(candidate.estimate, drift.moved_to, candidate.bound);
  std::vector<std::string> followers;
  for (int follower : drift.followers) followers.push_back(label(static_cast<std::size_t>(follower)));
  std::ostringstream text;
  text << "But moving it back from the bound to " << texts.value() << texts.ValueScale();
  if (!followers.empty()) {
    // Every follower is named, with most_named set to their count and no budget; other_followers
    // adds the count of the rest.
    text << ", with " << JoinWithin(followers, followers.size(), ", ", "", std::string::npos)
         << LeftOut(static_cast<std::size_t>(drift.other_followers), ", ", " estimates")
         << " following it as the curvature has them,";
  }
  text << " changes the objective by " << drift.change << ", within the " << MinimumCheck::kMargin
       << " a fit may leave: the fit drifted to the bound along a direction the objective hardly fixes, and a wider "
          "bound would only let it drift further. Fix one of those estimates or give them priors that hold them";
  return text.str();
}

std::string SearchWarnings::HeldByBound(const Candidate& candidate, const MinimumCheck::HeldByBound& held,
                                        const std::string& drifted) {
  const BoundTexts texts(candidate.estimate, candidate.value, candidate.bound);
  const BoundTexts minimum(candidate.estimate, held.predicted_value, candidate.bound);
  // Only an estimate at its bound stands there; one short of it stands where the objective falls by so little more.
  const bool at_bound = utilities::math::ReachedBound(candidate.scaled) == candidate.side;
  std::ostringstream text;
  text << "The search ended as converged with estimate " << candidate.label << " held by its " << Side(candidate.side)
       << " bound: its value is " << texts.value() << " and the bound " << texts.bound() << texts.BothScale() << " ("
       << candidate.scaled << kSearchScale << ", and the curvature puts its minimum beyond the bound, at "
       << minimum.value() << minimum.ValueScale() << ", but the objective falls by only " << held.decrease_to_bound
       << " up to the bound, within the " << MinimumCheck::kMargin << " a fit may leave: the fit stands "
       << (at_bound ? "at the bound" : "short of the bound by no more than that") << ". "
       << (drifted.empty() ? "Widen it if it is not a limit you can defend" : drifted);
  return text.str();
}

std::string SearchWarnings::NotHeldByBound(const Candidate& candidate, const MinimumCheck::HeldByBound& held,
                                           const Remedies& remedies) {
  const BoundTexts texts(candidate.estimate, candidate.value, candidate.bound);
  const BoundTexts minimum(candidate.estimate, held.predicted_value, candidate.bound);
  std::ostringstream text;
  // Near its bound, the bound is what stops the estimate. Away from both bounds, the Newton step
  // leaving them shows that the search stopped short.
  if (utilities::math::NearBound(candidate.scaled, candidate.side)) {
    text << "The search ended with estimate " << candidate.label << " held by its " << Side(candidate.side)
         << " bound: its value is " << texts.value() << " and the bound " << texts.bound() << texts.BothScale() << " ("
         << candidate.scaled << kSearchScale
         << ", and the objective still falls beyond the bound, where the curvature puts its minimum at "
         << minimum.value() << minimum.ValueScale() << ", with the objective " << held.decrease << " lower than here"
         << kCannotTell << "widen the bound. " << WhatToDo(remedies);
    return text.str();
  }
  text << "The search ended with estimate " << candidate.label
       << " away from its bounds, but the Newton step from there leaves them: its value is " << texts.value()
       << " and its " << Side(candidate.side) << " bound " << texts.bound() << texts.BothScale() << " ("
       << candidate.scaled << kSearchScale << ", and the curvature puts its minimum past that bound, at "
       << minimum.value() << minimum.ValueScale() << ", with the objective " << held.decrease << " lower than here ("
       << held.decrease_to_bound << " lower at the bound). The search stopped short of a minimum. "
       << WhatToDo(remedies);
  return text.str();
}

std::string SearchWarnings::CurvatureNotFinite(const Verdict& verdict, const Labels& label) {
  std::vector<std::string> names;
  for (std::size_t i : verdict.not_finite) names.push_back(label(i));
  const std::string opening =
      "The search ended as converged at a point where the curvature of the objective cannot be computed: the rows "
      "of its Hessian for ";
  const std::string closing =
      " hold values that are not finite, so nothing shows that the point is a minimum. Start the search elsewhere, "
      "or keep those estimates by their bounds from values where the model has no second derivative";
  // The budget is what kMaxCurvatureText leaves after the fixed opening and closing, so only the
  // list of names gives way.
  const std::size_t budget = kMaxCurvatureText - opening.size() - closing.size();
  return Bounded(opening + JoinWithin(names, names.size(), ", ", " estimates", budget) + closing);
}

std::string SearchWarnings::Kinks(const std::vector<Kink>& kinks, const std::vector<processes::CatchCaps::Met>& catches,
                                  const Labels& label) {
  constexpr std::size_t kMostNamed = 5;
  std::ostringstream text;
  text << "The objective's slope differs either side of the best point along ";
  for (std::size_t k = 0; k < kinks.size() && k < kMostNamed; ++k) {
    // " and " goes before the last one named, which is the fifth where there are more than five.
    text << (k == 0                                        ? ""
             : k + 1 == std::min(kinks.size(), kMostNamed) ? " and "
                                                           : ", ")
         << label(static_cast<std::size_t>(kinks[k].estimate)) << " (" << kinks[k].below << " below it and "
         << kinks[k].above << " above it, on the search's scale)";
  }
  // Kinks past the fifth are counted, not named.
  if (kinks.size() > kMostNamed) text << ", and " << kinks.size() - kMostNamed << " other estimates";
  text << ": the point lies on a kink, where the gradient is the slope of one side only and the curvature cannot "
          "show a minimum. ";
  if (catches.empty())
    text << "A catch that meets its cap there, or a value at a cut-off, makes one";
  else
    text << "There " << CatchesAtCap(catches) << ", which makes one";
  text << "; a fit may lie on it, but the check cannot show that it does";
  return text.str();
}

std::string SearchWarnings::NotMinimum(const Verdict& verdict, const Labels& label, const Remedies& remedies) {
  std::vector<std::string> down, flat;
  for (const Direction& direction : verdict.not_positive) {
    // A direction flat only where the Newton steps lead curves here by what the slope left makes of it.
    if (direction.flat)
      flat.push_back(Weights(direction, label) +
                     (direction.flat_past_the_step ? " where the Newton steps from the point lead" : ""));
    else
      down.push_back(Number(direction.curvature) + " along " + Weights(direction, label));
  }
  const std::string opening =
      "The search ended as converged at a point that is no minimum: the objective does not curve upwards in every "
      "direction there. On the scale where each estimate's own curvature is 1, ";
  const std::string down_lead = down.empty() ? "" : "its curvature is ";
  const std::string flat_lead = flat.empty() ? "" : down.empty() ? "it is flat along " : ", and it is flat along ";
  const std::string flat_note = flat.empty() ? "" : FlatNote(verdict.largest_curvature);
  const std::string advice = Advice(verdict, !flat.empty(), remedies);
  // The gradient's part gives way where the directions need its room: a direction is named by its estimates, or
  // not at all.
  std::string steepest = Steepest(verdict, label);
  std::string text;
  // The first attempt keeps the gradient's part. Where the text still passes the limit, the second
  // drops it and measures again.
  for (int attempt = 0; attempt < 2; ++attempt) {
    const std::size_t fixed =
        opening.size() + down_lead.size() + flat_lead.size() + flat_note.size() + steepest.size() + advice.size();
    // The room is what the fixed parts leave, or 0 where they alone fill the limit.
    std::size_t room = fixed < kMaxCurvatureText ? kMaxCurvatureText - fixed : 0;
    // The directions that curve down come first, in the room left with the first flat one and the count of the
    // others kept; the flat ones have what room is left.
    const std::size_t first_flat =
        flat.empty() ? 0 : flat[0].size() + LeftOut(flat.size() - 1, "; ", " flat directions").size();
    std::size_t named = 0;
    const std::string down_text = JoinWithin(down, kMostDirections, "; ", " directions that curve downwards",
                                             room > first_flat ? room - first_flat : 0, &named);
    // The room left after the downward text goes to the flat directions.
    room -= std::min(room, down_text.size());
    std::string flat_text;
    if (!flat.empty()) {
      // Only labels too long for any room leave the flat directions counted, not named.
      const std::string counted = std::to_string(flat.size()) + (named > 0 ? " other directions" : " directions");
      // The flat directions get the slots that the named downward ones leave of kMostDirections,
      // and at least one.
      const std::size_t most = named < kMostDirections ? kMostDirections - named : 1;
      std::size_t flat_named = 0;
      // The budget is at least the length of the count, so the count always fits. With
      // first_optional set, a flat direction too long for the room is counted rather than named.
      flat_text = JoinWithin(flat, most, "; ", " flat directions", std::max(room, counted.size()), &flat_named, true);
      if (flat_named == 0) flat_text = counted;
    }
    text = opening + down_lead + down_text + flat_lead + flat_text + flat_note + steepest + advice;
    if (text.size() <= kMaxCurvatureText || steepest.empty()) break;
    steepest.clear();
  }
  // Bounded is the last guard where even the shortest text passes the limit.
  return Bounded(text);
}

std::string SearchWarnings::OnTheKink(const Remedies& remedies) {
  return "The search ended as converged at a point on the kink above, where the curvature cannot show a minimum. " +
         WhatToDo(remedies);
}

std::string SearchWarnings::NotYetMinimum(const Verdict& verdict, double further_decrease, const Labels& label,
                                          const Remedies& remedies) {
  // The estimates that carry nine tenths of the predicted decrease, at most five of them.
  constexpr std::size_t kMostNamed = 5;
  std::ostringstream carriers;
  double named = 0.0;
  // Stops once the named shares reach nine tenths of the verdict's predicted decrease: shares of
  // 0.6 and 0.35 out of 1.0 stop after two.
  for (std::size_t k = 0; k < verdict.shares.size() && k < kMostNamed; ++k) {
    if (k > 0) carriers << ", ";
    carriers << label(verdict.shares[k].estimate) << " (" << verdict.shares[k].decrease << ")";
    named += verdict.shares[k].decrease;
    if (named >= 0.9 * verdict.predicted_decrease) break;
  }
  std::ostringstream text;
  text << "The search ended as converged at a point that is not yet a minimum: the curvature there predicts that the "
          "objective falls by a further "
       << further_decrease << " inside the bounds (a fit leaves at most " << MinimumCheck::kMargin << ")";
  // Without shares, only the total is given.
  if (!verdict.shares.empty()) text << ", most of it along " << carriers.str();
  text << ". " << WhatToDo(remedies);
  return text.str();
}

}  // namespace adolc
}  // namespace minimisers
}  // namespace korvel
