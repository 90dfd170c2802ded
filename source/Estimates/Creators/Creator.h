// What an "estimate" block becomes when it is loaded: it finds the values the block targets and makes one
// estimate per value, handing each its share of the block's settings.
#ifndef KORVEL_ESTIMATES_CREATORS_CREATOR_H_
#define KORVEL_ESTIMATES_CREATORS_CREATOR_H_

#include "Utilities/Types.h"

#include <memory>
#include <string>
#include <vector>

#include "BaseClasses/Object.h"
#include "Estimates/Estimate.h"

namespace korvel {
namespace estimates {

class Creator : public base::Object {
 public:
  // Binds the keywords every estimate block accepts; each prior kind binds its own lists.
  Creator();
  ~Creator() override = default;

  // Resolves the target name, checks the per-target lists against the targets and makes the estimates in target
  // order. Runs once, after every other object of the model has validated.
  void CreateEstimates();

 protected:
  // A list of the prior's own values, one per target; each estimate gets the value at its target's position.
  void BindPriorList(const std::string& label, std::vector<adouble>* target, const std::string& description);

 private:
  // The estimate of the target at position index (from 0), named name.
  std::shared_ptr<Estimate> CreateEstimate(const std::string& name, unsigned index, adouble* target);
  // Gives the new estimate every common value of the block, and value number index of each per-target list.
  void CopyParameters(const std::shared_ptr<Estimate>& estimate, unsigned index);
  // Replaces the estimate's value of keyword with its target's generated name.
  static void Rename(Estimate& estimate, const std::string& keyword, const std::string& name);

  // The message for a block with neither label nor parameter, else empty; fills in the one that is missing.
  std::string ResolveLabelAndParameter();
  // The message for the first per-target list whose length does not fit targets, else empty.
  std::string CheckCounts(std::size_t targets, bool check_same) const;
  std::string CountError(const std::string& label, std::size_t count, std::size_t targets) const;
  // The value that one listed index names, or the message when it names none.
  std::string FindListedTarget(base::Object& object, const std::string& estimable, Estimable::Type kind,
                               const std::string& key, adouble*& target) const;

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
  std::vector<std::string> prior_keywords_;
};

}  // namespace estimates
}  // namespace korvel

#endif  // KORVEL_ESTIMATES_CREATORS_CREATOR_H_
