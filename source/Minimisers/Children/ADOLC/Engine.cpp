#include "Minimisers/Children/ADOLC/Engine.h"

#include <adolc/adolc_fatalerror.h>
#include <adolc/taping.h>

#include <functional>
#include <memory>
#include <sstream>

#include "Minimisers/Children/ADOLC/Callback.h"
#include "Minimisers/Children/ADOLC/Trace.h"
#include "Utilities/LibraryFiles.h"
#include "Utilities/Logging/Logging.h"
#include "Utilities/Memory.h"

namespace korvel {
namespace minimisers {
namespace adolc {

namespace {

// Runs work, turning an error of the automatic-differentiation library, which arrives as its exception, into the end
// of the run as for any other error.
void WithLibraryErrors(const std::function<void()>& work) {
  try {
    work();
  } catch (const ::FatalError& error) {
    const utilities::LibraryFiles::Shortage shortage = utilities::LibraryFiles::shortage();
    if (shortage.wanted == 0)
      LOG_FATAL() << "The automatic differentiation library stopped the estimation: " << error.what();
    // Its own report of a file that could not grow is an error code, with the reason on standard error alone.
    using utilities::Memory;
    Memory::Release();
    const double held = static_cast<double>(shortage.held);
    const double wanted = static_cast<double>(shortage.wanted);
    LOG_FATAL() << "The run ran out of memory while it " << (isTaping() ? "recorded" : "evaluated")
                << " the automatic-differentiation tape of the model for the search's gradients: the tape outgrew its "
                   "buffers, and the part of it that the library keeps beyond them "
                << (held > 0 ? "could not grow from " + Memory::Megabytes(held) + " to " + Memory::Megabytes(wanted)
                             : "could not be given its first " + Memory::Megabytes(wanted))
                << "; " << Memory::Shortage() << ". " << Memory::kRemedy;
  }
}

}  // namespace

adouble Engine::optimise(CallBack& callback, const std::vector<adouble>& start_values,
                         const std::vector<adouble>& lower_bounds, const std::vector<adouble>& upper_bounds,
                         int max_iterations, int max_evaluations, double gradient_tolerance,
                         std::vector<std::vector<double>>* hessian, bool scale_hessian) {
  const std::size_t parameter_count = start_values.size();
  if (lower_bounds.size() != parameter_count) LOG_CODE_ERROR() << "lower_bounds.size() != parameter_count";
  if (upper_bounds.size() != parameter_count) LOG_CODE_ERROR() << "upper_bounds.size() != parameter_count";

  // One trace for every search of the fit, in the order they run.
  Trace trace;
  const BoundedSearch::Limits limits{max_iterations, max_evaluations};
  iterations_ = 0;
  evaluations_ = 0;
  hessian_checks_ = 0;
  searches_ = 0;
  const Bounds bounds{lower_bounds, upper_bounds};
  // The bounds once the fit holds estimates, which its searches keep to its end.
  std::vector<adouble> held_lower = lower_bounds;
  std::vector<adouble> held_upper = upper_bounds;
  const Bounds held{held_lower, held_upper};
  const Bounds* searched = &bounds;
  blocked_.clear();
  int number = 1;
  Round round = RunRound(callback, trace, *searched, start_values, limits, gradient_tolerance, number);
  for (;;) {
    // A round ended where the model's refusals block estimates: the fit holds them and begins again, the others
    // free, from the round's best point, which the searches after it cannot but improve on.
    if (!blocked_.empty()) {
      const std::vector<adouble> best = round.search->BestValues();
      ++number;
      std::ostringstream names;
      for (std::size_t k = 0; k < blocked_.size(); ++k) {
        const std::size_t i = static_cast<std::size_t>(blocked_[k]);
        held_lower[i] = best[i];
        held_upper[i] = best[i];
        names << (k == 0                     ? ""
                  : k + 1 == blocked_.size() ? " and "
                                             : ", ")
              << callback.CandidateLabel(i) << " at " << best[i].value();
      }
      const bool one = blocked_.size() == 1;
      trace.Write() << "The model refuses every step that lowers the objective along " << names.str()
                    << ", so that a search refuses every direction that moves " << (one ? "it" : "them")
                    << ", however short its step: the fit holds " << (one ? "it" : "them") << " there and begins again"
                    << " as round " << number << " from its best point at objective "
                    << round.search->outcome().best_objective << ", the other estimates free";
      blocked_.clear();
      searched = &held;
      round = RunRound(callback, trace, *searched, best, limits, gradient_tolerance, number);
      continue;
    }
    // Where its searches stop gaining, the fit begins again from its best point as a fit started there begins, with
    // the search's own guess of the curvature and the fit's tolerance: near a kink a search that begins otherwise, a
    // rounding away, can go on where the last ones stalled. It goes on from where such a round ends while the rounds
    // gain more than the margin, or where one converged or reached a limit. Where one gains no more, the fit ends
    // where that round began: a point from which a fit, begun there, gains no more than the margin.
    if (!(round.decision.end == RestartRule::End::kSearchesStopGaining ||
          round.decision.end == RestartRule::End::kMostSearches) ||
        !(round.gain > MinimumCheck::kMargin))
      break;
    if (max_evaluations - evaluations_ < 2 || max_iterations - iterations_ < 2) break;
    ++number;
    const double objective = round.search->outcome().best_objective;
    trace.Write() << "The fit begins again as round " << number << " from its best point at objective " << objective
                  << ", as a fit started there begins";
    Round next = RunRound(callback, trace, *searched, round.search->BestValues(), limits, gradient_tolerance, number);
    const SearchOutcome& ended = next.search->outcome();
    if (blocked_.empty() && !ended.converged() && ended.reason != SearchOutcome::Reason::kLimit &&
        !(next.gain > MinimumCheck::kMargin)) {
      trace.Write() << "Round " << number << " of the fit gained no more than " << MinimumCheck::kMargin
                    << ": the fit ends where it began, at objective " << objective;
      round.decision.end = RestartRule::End::kBegunAgainStopsGaining;
      break;
    }
    round = std::move(next);
  }
  return Finish(*round.search, round.decision.end, limits, hessian, scale_hessian);
}

bool Engine::FindBlocked(BoundedSearch& search, const BoundedSearch::Limits& limits) {
  // Only a search that backed away from trial points and stopped short of a minimum without gaining, with room
  // for a search after the probes, looks for what blocked it.
  const SearchOutcome& outcome = search.outcome();
  if (search.refused_trials() == 0 || outcome.converged() || outcome.reason == SearchOutcome::Reason::kLimit ||
      outcome.gain() > MinimumCheck::kMargin)
    return false;
  const int room = limits.evaluations - evaluations_ - 2;
  if (room < 1 || limits.iterations - iterations_ < 2) return false;
  WithLibraryErrors([&] { blocked_ = search.RefusedDownhill(room); });
  evaluations_ += search.evaluations_outside();
  return !blocked_.empty();
}

Engine::Round Engine::RunRound(CallBack& callback, Trace& trace, const Bounds& bounds,
                               const std::vector<adouble>& start_values, const BoundedSearch::Limits& limits,
                               double gradient_tolerance, int number) {
  std::vector<adouble> start = start_values;
  double tolerance = gradient_tolerance;
  // The search that runs, the one that ended before it, and one stopped to start afresh that may go on; and the
  // quasi-Newton search before a fresh one, whose learned curvature a search after the fresh one may begin with.
  std::unique_ptr<BoundedSearch> search, last, learned;
  WaitingSearch waiting;
  RestartRule::Decision decision;
  // The outcome of the search before the one that runs.
  SearchOutcome before;
  double start_score = 0.0;
  for (int searches = 1;; ++searches) {
    ++searches_;
    int evaluations_before = 0;
    int iterations_before = 0;
    if (decision.next == RestartRule::Next::kGoOn) {
      search = std::move(waiting.search);
      search->GoOn(evaluations_ - waiting.evaluations, iterations_ - waiting.iterations,
                   RestartRule::MayStopToStartAfresh(searches));
      evaluations_before = search->evaluations();
      iterations_before = search->iterations();
    } else {
      search = NewSearch(callback, trace, bounds, {limits.iterations - iterations_, limits.evaluations - evaluations_},
                         tolerance, searches, decision.next,
                         decision.next == RestartRule::Next::kLearned ? learned.get() : last.get());
      search->MapStartValues(start);
    }
    if (decision.next == RestartRule::Next::kFresh && last != nullptr && !last->within_regions())
      learned = std::move(last);
    else
      learned.reset();
    // A search waits only for the fresh search that follows it.
    const bool after_waiting = waiting.search != nullptr && decision.next == RestartRule::Next::kFresh;
    if (!after_waiting) waiting = WaitingSearch();
    last.reset();
    WithLibraryErrors([&search] { search->Run(); });
    iterations_ += search->iterations() - iterations_before;
    evaluations_ += search->evaluations() - evaluations_before;
    const SearchOutcome& outcome = search->outcome();
    if (searches == 1) start_score = outcome.start_score;
    if (outcome.checked) ++hessian_checks_;
    hessian_checks_ += search->curvatures_taken();
    RestartRule::Fit fit{searches, limits.evaluations - evaluations_, limits.iterations - iterations_, after_waiting};
    if (after_waiting) fit.earlier_best_objective = waiting.search->outcome().best_objective;
    if (searches > 1) fit.before = &before;
    // An approximation shaped by fewer updates than there are estimates still holds much of its starting guess.
    fit.learned_kept = learned != nullptr && learned->updates() >= static_cast<int>(bounds.lower.size());
    decision = RestartRule::After(outcome, fit);
    if (decision.next == RestartRule::Next::kEnd) break;
    if (FindBlocked(*search, limits)) {
      decision.next = RestartRule::Next::kEnd;
      break;
    }
    before = outcome;
    if (decision.next == RestartRule::Next::kGoOn) {
      search->WriteGoOn(number, searches + 1, waiting.number, waiting.search->outcome().best_objective);
      continue;
    }
    WithLibraryErrors([&] { start = search->RestartValues(limits.evaluations - evaluations_); });
    search->WriteRestart(number, searches + 1, decision);
    tolerance = decision.tolerance;
    // A search that waits counts the run that probed its restart among those made while it waited.
    const int evaluations_when_it_ended = evaluations_;
    evaluations_ += search->evaluations_outside();
    if (decision.next == RestartRule::Next::kFresh && outcome.reason == SearchOutcome::Reason::kCrawled)
      waiting = {std::move(search), searches, evaluations_when_it_ended, iterations_};
    else
      last = std::move(search);
  }
  const double gain = start_score - search->outcome().best_score;
  return {std::move(search), decision, gain};
}

std::unique_ptr<BoundedSearch> Engine::NewSearch(CallBack& callback, Trace& trace, const Bounds& bounds,
                                                 const BoundedSearch::Limits& left, double tolerance, int searches,
                                                 RestartRule::Next next, const BoundedSearch* last) const {
  // A quasi-Newton search may be stopped to start afresh.
  const int iterations_before_a_fresh_start =
      iterations_before_a_fresh_start_ > 0
          ? iterations_before_a_fresh_start_
          : RestartRule::IterationsBeforeAFreshStart(static_cast<int>(bounds.lower.size()));
  const int fresh_start_after = next != RestartRule::Next::kRegion && RestartRule::MayStopToStartAfresh(searches)
                                    ? iterations_before_a_fresh_start
                                    : 0;
  auto search = std::make_unique<BoundedSearch>(callback, trace, bounds.lower, bounds.upper, left.iterations,
                                                left.evaluations, tolerance, fresh_start_after);
  if (last == nullptr) return search;
  if (next == RestartRule::Next::kRegion)
    search->StepWithinRegions(*last);
  else if (next == RestartRule::Next::kLearned)
    search->TakeLearnedCurvatureOf(*last);
  else
    search->TakeCurvaturesOf(*last);
  return search;
}

adouble Engine::Finish(BoundedSearch& search, RestartRule::End end, const BoundedSearch::Limits& limits,
                       std::vector<std::vector<double>>* hessian, bool scale_hessian) {
  WithLibraryErrors([&] { search.WriteEnding(end, limits, limits.evaluations - evaluations_); });
  evaluations_ += search.evaluations_outside();
  if (hessian && scale_hessian && curvature_wanted_)
    WithLibraryErrors([&search] { search.TakeCurvatureAtBestPoint(); });
  adouble result = 0.0;
  WithLibraryErrors([&] { result = search.FinalRun(); });
  last_tape_ = search.last_tape();
  if (hessian) search.WriteHessian(*hessian, scale_hessian);
  hessian_from_curvature_ = search.hessian_from_curvature();
  curvature_fault_ = search.curvature_fault();
  verdict_ = search.outcome().verdict;
  moving_estimates_ = search.moving();
  search.WriteFinalCandidates();

  const SearchOutcome& outcome = search.outcome();
  result_code_ = outcome.converged() ? 1 : outcome.reason == SearchOutcome::Reason::kLimit ? 0 : -1;
  ending_ = search.Ending();
  updates_ = search.updates();
  final_candidates_.insert(final_candidates_.end(), search.candidates().begin(), search.candidates().end());
  return result;
}

}  // namespace adolc
}  // namespace minimisers
}  // namespace korvel
