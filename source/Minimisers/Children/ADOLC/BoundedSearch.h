// One quasi-Newton search over bounded values, step by step: the start values mapped onto the search's scale, the
// objective from a kept tape for every function value the search asks for, a gradient from the tape wherever it
// asks for one, and at its end the account of how it ended (its outcome), with the curvature at its best point
// where that decides anything. It also runs the model at its best point and turns its approximation of the Hessian
// into estimate units.
#ifndef KORVEL_MINIMISERS_CHILDREN_ADOLC_BOUNDEDSEARCH_H_
#define KORVEL_MINIMISERS_CHILDREN_ADOLC_BOUNDEDSEARCH_H_

#include "Utilities/Types.h"

#include <memory>
#include <string>
#include <vector>

#include "Minimisers/Children/ADOLC/BoundedPoint.h"
#include "Minimisers/Children/ADOLC/FMM.h"
#include "Minimisers/Children/ADOLC/FitCurvature.h"
#include "Minimisers/Children/ADOLC/KeptTape.h"
#include "Minimisers/Children/ADOLC/RestartRule.h"
#include "Minimisers/Children/ADOLC/SearchOutcome.h"
#include "Minimisers/Children/ADOLC/SearchWarnings.h"
#include "Minimisers/Children/ADOLC/TrustRegion.h"

namespace korvel {
namespace minimisers {
namespace adolc {

class CallBack;
class Trace;

class BoundedSearch {
 public:
  // Limits of iterations and evaluations: those the user set for the whole fit, which the warnings name, or those a
  // search has left.
  struct Limits {
    int iterations;
    int evaluations;
  };

  // max_iterations and max_evaluations are what the fit has left of its limits. A search is stopped after
  // fresh_start_after iterations without converging, so that a search afresh can take over from its best point; 0
  // lets it run to its limits.
  BoundedSearch(CallBack& callback, Trace& trace, const std::vector<adouble>& lower_bounds,
                const std::vector<adouble>& upper_bounds, int max_iterations, int max_evaluations,
                double gradient_tolerance, int fresh_start_after);

  // Maps the start values onto the search's scale and writes them.
  void MapStartValues(const std::vector<adouble>& start_values);
  // Hands the search what it asks for until it ends, then works out its outcome.
  void Run();
  // Makes a search that was stopped to start afresh go on from where it stood, at the trial point it had asked
  // for, to its limits less what the searches since took; Run then carries it on. Where may_stop_again is set, it
  // is stopped again after as many iterations again as it took before it was stopped.
  void GoOn(int evaluations_elsewhere, int iterations_elsewhere, bool may_stop_again);
  // Makes a fresh search that has not begun start with the curvature of each estimate alone, on the search's scale,
  // where earlier's check took it at the best point this one starts from, in place of the search's own guess, the
  // size of the objective for every estimate alone: a point where a search stalls is often one where the objective
  // is far steeper in some estimates than in others (a catch at its cap), and a first step that the guess makes far
  // too long in those leaves the line search no room to find a lower point.
  void TakeCurvaturesOf(const BoundedSearch& earlier);
  // Makes a fresh search that has not begun start with the approximation of the curvature that earlier, a
  // quasi-Newton search, had learned, in place of the search's own guess.
  void TakeLearnedCurvatureOf(const BoundedSearch& earlier);
  // Makes a search that has not begun a trust-region search from earlier's best point, its model curving as the
  // objective does there where earlier's check took the curvature, else as earlier's learned approximation.
  void StepWithinRegions(const BoundedSearch& earlier);
  const SearchOutcome& outcome() const { return outcome_; }
  // Whether it is a trust-region search.
  bool within_regions() const { return region_ != nullptr; }

  // The values the next search of the fit starts from: those of the best point, but where an estimate stands at a
  // bound on the search's scale while the objective falls away from the bound (or at +-1 and beyond, not folded
  // back inside, where the search sees no slope), at the edge of the zone where the sine map keeps a tenth of its
  // slope, when the objective is lower there: at the bound the map hides nearly all of the slope from the search,
  // and a search started there again stalls there again. The objective is worked out there only where nothing else
  // reads the model's runs, and only where evaluations_left, what the fit has left, holds that run and the next
  // search's first two.
  std::vector<adouble> RestartValues(int evaluations_left);
  // The estimates along which the objective falls at the best point while the model refuses the state a step
  // downhill, far shorter than any the search takes, leads to (a share at its limit): every direction that moves
  // them is refused, however short the step, so no search can move the others either. Each probe runs the model
  // once, within evaluations_left, and counts among the function values taken outside the search.
  std::vector<int> RefusedDownhill(int evaluations_left);
  // How many trial points the search backed away from, their objective not finite.
  int refused_trials() const { return refused_trials_; }
  // The values of the best point, each within its bounds, from which a search can start.
  std::vector<adouble> BestValues() const;
  // The line that says the search-th search of the round-th round of the fit starts from here, as next says, and why.
  void WriteRestart(int round, int search, const RestartRule::Decision& next);
  // The line, written after this fresh search ended no more than the margin below the best objective of the search
  // stopped before it, that says the search-th search of the round-th round of the fit is that one, the earlier-th,
  // going on where it was stopped, with the curvature it had learned.
  void WriteGoOn(int round, int search, int earlier, double earlier_best_objective) const;
  // The warnings of the fit's ending, which this search's outcome and why the fit ends decide, then the ending. The
  // function values that look for kinks and the catches at their caps there are made only within evaluations_left.
  void WriteEnding(RestartRule::End end, const Limits& limits, int evaluations_left);
  // The function values that the last RestartValues or WriteEnding took outside the search's own, which the fit's
  // limit counts as well.
  int evaluations_outside() const { return evaluations_outside_; }
  // The words the trace ends with: "VUZ CONVERGENCE", "Max Evaluations" or "Convergence Unclear".
  std::string Ending() const;

  // Runs the model at the search's best point, outside any tape.
  adouble FinalRun();
  // Takes the curvature of the objective at the best point where no check took it there, on a tape recorded there
  // (the model runs once).
  void TakeCurvatureAtBestPoint();
  // The first rows and columns of hessian receive, in estimate units when scale is set, the curvature of the
  // objective at the best point where it was taken, is finite and curves along each estimate that moves, positive
  // definite or not; otherwise L L^T of the search's factor, its quasi-Newton approximation, which after a few
  // updates still holds much of its starting guess and need not hold the curvature in every direction even after
  // many.
  void WriteHessian(std::vector<std::vector<double>>& hessian, bool scale);
  bool hessian_from_curvature() const { return hessian_from_curvature_; }
  // Why the curvature at the best point is not that of a minimum (MinimumCheck::Fault, or "was not taken"), as
  // WriteHessian found; empty where it is.
  const std::string& curvature_fault() const { return curvature_fault_; }
  int moving() const;
  void WriteFinalCandidates();

  // The search's iterations and evaluations so far.
  int iterations() const { return region_ ? region_->iterations() : search_.iterations(); }
  // The function values the search asked for, and those its check took beyond them where it passed.
  int evaluations() const { return (region_ ? region_->evaluations() : search_.evaluations()) + check_evaluations_; }
  // The BFGS updates that shaped the search's approximation of the curvature: its own, and for a trust-region
  // search those of the search before it, whose approximation it hands on.
  int updates() const { return search_.updates() + inherited_updates_; }
  // How many times a trust-region search took the curvature again, to begin again where it stalled.
  int curvatures_taken() const { return curvatures_taken_; }
  const std::vector<adouble>& candidates() const { return point_.values(); }
  const TapeBuffers::Statistics& last_tape() const { return tape_.last_tape(); }

 private:
  // Whether the curvature at the best point is finite over the estimates that move, and curves, up or down, along
  // each of them alone.
  bool CurvatureGivesScales() const;
  // The objective plus the bound penalty at the current point, from the kept tape or a tape recorded there. A start
  // where it is not finite is an error; at a trial point the search backs away from it.
  void EvaluateObjective();
  // What the kept tape records: the point as the independents, the model's objective plus the bound penalty as the
  // dependent.
  void RecordObjective(const std::vector<double>& point, std::vector<double>& values);
  // The gradient at the current point, from the tape just evaluated there; one that is not finite is an error, since
  // the search can neither test it nor step along it.
  void TakeGradient();
  // Hands the search the current point, its score and gradient, and takes the point it asks for next.
  void Step();
  // Whether the search, which has just begun an iteration at the point it accepted, has taken its iterations before
  // a fresh start, with room left in its limits for the search that follows it.
  bool Crawled() const;
  // Where a trust-region search ended in its smallest ball having gained more than the margin since the curvature
  // was last taken, takes the curvature at its best point and makes it begin again there; whether it did.
  bool BeginRegionsAgain();
  // Maps the search's last accepted point, its best, and works out how the search ended: after a limit or a failed
  // line search the last evaluated point is a rejected trial, worse than the point found.
  void Conclude();
  // Judges the best point by the curvature of the objective there, from the tape, with the gradient the search was
  // given there; estimates at a bound are judged apart.
  MinimumCheck::Verdict CheckBestPoint();
  // Takes Newton steps from a point whose verdict passes, while the flattest curvature keeps falling, and judges the
  // curvature where they lead: a direction flat there makes the point no minimum (see
  // MinimumCheck::FlatWhereTheStepLeads).
  void JudgeWhereTheStepLeads(MinimumCheck::Verdict& verdict, const std::vector<bool>& judged);
  // At a point whose curvature passes, moves each estimate that a bound holds back from it, the others following,
  // and keeps in the outcome those along which the objective changes by at most the check's margin (see Drift).
  void FindDrifts(const MinimumCheck::Verdict& verdict, const std::vector<bool>& judged);
  // The estimates along which the objective's slope differs either side of the best point, from the tape (recorded
  // anew where the search released its own), within evaluations_left function values.
  void FindKinks(int evaluations_left);
  // Puts the point back at best, the search's best point, after runs elsewhere: a tape recorded on the way moves it.
  void BackToBest(const std::vector<double>& best);
  // The catches that meet their caps at the best point, from the model's runs there and either side of it along
  // each kink's estimate, by step on the search's scale.
  void FindCatchesAtTheirCaps(const std::vector<double>& best, double step);
  // Why the search is no fit, in a few words.
  std::string Why() const;
  // What the search that steps does: the quasi-Newton search, or the trust region where there is one.
  int status() const { return region_ ? region_->status() : search_.status(); }
  FMM::Stop stop() const { return region_ ? region_->stop() : search_.stop(); }
  FMM::Limit limit() const { return region_ ? region_->limit() : search_.limit(); }
  int max_iterations() const { return region_ ? region_->max_iterations() : search_.max_iterations(); }
  int max_evaluations() const { return region_ ? region_->max_evaluations() : search_.max_evaluations(); }
  const std::vector<double>& accepted_point() const {
    return region_ ? region_->accepted_point() : search_.accepted_point();
  }

  CallBack& callback_;
  Trace& trace_;
  const int n_;
  const double tolerance_;
  int fresh_start_after_;
  // The search was stopped after fresh_start_after_ iterations; it went on after a fresh search.
  bool crawled_ = false;
  bool went_on_ = false;
  bool learned_ = false;
  FMM search_;
  std::unique_ptr<TrustRegion> region_;
  int inherited_updates_ = 0;
  // For a trust-region search: the score where the curvature its model began with was taken (its start), and how
  // many times it took the curvature again.
  double curvature_taken_at_ = 0.0;
  int curvatures_taken_ = 0;
  KeptTape tape_;
  BoundedPoint point_;
  adouble objective_ = 0.0;
  double score_ = 0.0;
  // The scores where the search started and at the last point it accepted.
  double start_score_ = 0.0;
  double best_score_ = 0.0;
  // The search's point, the gradient, and the point the tape was last evaluated at, as plain numbers.
  std::vector<double> x_;
  std::vector<double> gradient_;
  std::vector<double> taped_point_;
  std::vector<double> tape_values_;
  // The estimates that RestartValues moved in from their bounds, and the objective where the next search starts.
  std::vector<int> moved_in_;
  double restart_objective_ = 0.0;
  int evaluations_outside_ = 0;
  // The function values the check of a point that passed took where the Newton steps lead and back from bounds,
  // each made only while the search's limit has room for it.
  int check_evaluations_ = 0;
  int refused_trials_ = 0;
  // The bound penalty where the search started.
  double start_penalty_ = 0.0;
  SearchOutcome outcome_;
  FitCurvature curvature_;
  // The curvature at the best point, on the search's scale, where the check took it, and of each estimate alone.
  MinimumCheck::Matrix search_scale_curvature_;
  std::vector<double> search_scale_curvatures_;
  bool hessian_from_curvature_ = false;
  std::string curvature_fault_;
};

}  // namespace adolc
}  // namespace minimisers
}  // namespace korvel

#endif  // KORVEL_MINIMISERS_CHILDREN_ADOLC_BOUNDEDSEARCH_H_
