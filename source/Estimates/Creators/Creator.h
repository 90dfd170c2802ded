// What an "estimate" block becomes when it is loaded: it finds the values the block targets and makes one
// estimate per value, handing each its share of the block's settings.
#ifndef KORVEL_ESTIMATES_CREATORS_CREATOR_H_
#define KORVEL_ESTIMATES_CREATORS_CREATOR_H_

#include "Utilities/Types.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "BaseClasses/Object.h"
#include "Estimates/Estimate.h"
#include "Estimates/PriorKinds.h"
#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace estimates {

class Creator : public base::Object {
 public:
  // Binds the keywords every estimate block accepts, then one list per keyword of the kind's prior.
  explicit Creator(const PriorKind& kind);
  ~Creator() override = default;

  // Resolves the target name, checks the per-target lists against the targets and makes the estimates in target
  // order. Runs once, after every other object of the model has validated.
  void CreateEstimates();

 private:
  // The estimate of the target value at position index (from 0), labelled or named name where the block asks for
  // it; target_name says which value it is in messages, owner is the object that holds it, and range is what
  // that object accepts.
  std::shared_ptr<Estimate> CreateEstimate(const std::string& name, unsigned index, adouble* target,
                                           const std::string& target_name, const base::Object& owner,
                                           const base::Range& range);
  // Gives the new estimate every common value of the block, and value number index of each per-target list.
  void CopyParameters(const std::shared_ptr<Estimate>& estimate, unsigned index);
  // Replaces the estimate's value of keyword with its target's generated name.
  static void Rename(Estimate& estimate, const std::string& keyword, const std::string& name);

  // The helpers below carry out steps of CreateEstimates and end the run for it (caller).
  // Fills in whichever of label and parameter the block left out.
  void ResolveLabelAndParameter(const utilities::logging::Origin& caller);
  // Every per-target list must fit the number of targets.
  void CheckCounts(std::size_t targets, bool check_same, const utilities::logging::Origin& caller) const;

  std::string parameter_;
  std::vector<adouble> lower_bounds_;
  std::vector<adouble> upper_bounds_;
  std::string prior_;
  std::vector<std::string> same_;
  std::string estimation_phase_;
  std::string mcmc_;
  bool label_per_target_ = false;
  bool parameter_per_target_ = false;
  std::vector<std::string> transformation_names_;
  // The prior's own keywords and one list for each, in the same order; never resized after binding.
  std::vector<std::string> prior_keywords_;
  std::vector<std::vector<adouble>> prior_values_;
};

}  // namespace estimates
}  // namespace korvel

#endif  // KORVEL_ESTIMATES_CREATORS_CREATOR_H_
