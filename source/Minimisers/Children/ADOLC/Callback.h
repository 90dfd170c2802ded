// Turns the minimiser's candidate values into an objective value: sets the enabled estimates, runs the model once
// and asks the objective function for its total.
#ifndef KORVEL_MINIMISERS_CHILDREN_ADOLC_CALLBACK_H_
#define KORVEL_MINIMISERS_CHILDREN_ADOLC_CALLBACK_H_

#include "Utilities/Types.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace korvel {

class Estimate;
class Model;

namespace minimisers {
namespace adolc {

class CallBack {
 public:
  // Takes the model and the enabled estimates once; neither changes while a search runs.
  CallBack();
  virtual ~CallBack() = default;

  // The total objective score after one full model iteration with the i-th enabled estimate set to the i-th
  // candidate; infinite, after the first call, where a check of the model's state fails (the first call's check
  // ends the run, unless TryTheNextPoint came before it). Virtual so that the search can be driven by other functions.
  virtual adouble operator()(const std::vector<adouble>& candidates);
  // The label of the estimate that the i-th candidate sets, for messages; "candidate " and i + 1 past the enabled
  // estimates, as for a function that stands in for the model.
  virtual std::string CandidateLabel(std::size_t i) const;
  // The estimate that the i-th candidate sets, for messages that give its scale or its block; null past the enabled
  // estimates.
  const Estimate* CandidateEstimate(std::size_t i) const;
  // One line for each component of the last objective that is not a finite number, with the block it comes from.
  virtual std::string NonFiniteComponents() const;
  // Makes the next call refuse a state the model refuses, the first call's too, in place of ending the run.
  void TryTheNextPoint() { try_next_ = true; }
  // Whether the last run of the model refused its state.
  static bool LastRunRefused();
  // Whether something besides the objective reads each run of the model (a report or a check inside the
  // iteration), so that a search must run the model for every function value rather than evaluate its tape.
  virtual bool EachRunIsRead() const;

 protected:
  std::shared_ptr<Model> model_;

 private:
  // Ends the run at a trial point of values that are not finite, before any part of the model sees them.
  void RefuseNotFinite(const std::vector<adouble>& candidates) const;

  std::vector<std::shared_ptr<Estimate>> enabled_estimates_;
  int evaluations_ = 0;
  bool try_next_ = false;
};

}  // namespace adolc
}  // namespace minimisers
}  // namespace korvel

#endif  // KORVEL_MINIMISERS_CHILDREN_ADOLC_CALLBACK_H_
