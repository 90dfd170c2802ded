// Owns every estimate block's creator and every estimate; makes the estimates when the model validates and answers
// which estimates the run modes work on.
#ifndef KORVEL_ESTIMATES_MANAGER_H_
#define KORVEL_ESTIMATES_MANAGER_H_

#include <memory>
#include <string>
#include <vector>

#include "BaseClasses/Manager.h"
#include "Estimates/Creators/Creator.h"
#include "Estimates/Estimate.h"

namespace korvel {
namespace estimates {

class Manager : public oldbase::Manager<estimates::Manager, Estimate> {
 public:
  Manager() = default;
  ~Manager() override = default;

  void AddCreator(const std::shared_ptr<Creator>& creator) { creators_.push_back(creator); }
  // Releases the estimates and the creators.
  void RemoveAllObjects() override;
  // Every creator makes its estimates, in block order; then every estimate validates; then bounds that leave a rule
  // between values of a block no value it accepts are refused, and so is an estimate that moves alone a sum that a
  // block holds at one value.
  void Validate() override;

  // The estimates whose enabled flag is set, in the manager's order on every call.
  std::vector<std::shared_ptr<Estimate>> GetEnabled() const;
  unsigned GetEnabledCount() const;
  // Switch every estimate that matches the name; a name that matches nothing changes nothing. Names match in
  // canonical form (object type and estimable in lower case), so "Process[stock].R0" matches "process[stock].r0".
  void EnableEstimate(const std::string& name) { SetEnabled(name, true); }
  void DisableEstimate(const std::string& name) { SetEnabled(name, false); }
  bool HasEstimate(const std::string& name) const;
  // Switch one estimate: how a profile holds its estimated value fixed.
  void EnableEstimate(Estimate& estimate) { estimate.set_enabled(true); }
  void DisableEstimate(Estimate& estimate) { estimate.set_enabled(false); }
  // The first estimate whose parameter text is the name; empty, after listing every estimate, when there is none.
  std::shared_ptr<Estimate> GetEstimate(const std::string& name) const;
  // The estimate that points at the value, or empty.
  std::shared_ptr<Estimate> EstimateOf(const adouble* target) const;

  const std::vector<std::shared_ptr<Creator>>& creators() const { return creators_; }

 private:
  // The estimate's parameter text, or the parameter text of the information object that made it, is the name
  // (canonical_name, in canonical form).
  static bool Matches(const Estimate& estimate, const std::string& canonical_name);
  void SetEnabled(const std::string& name, bool enabled);
  // The first estimate, in order, whose bounds, with those of the others, let the search reach no value that a rule
  // reading its value accepts, ends the run at its bounds.
  void RefuseBoundsThatBreakARule() const;
  // An estimate whose bounds let the search move one value of a sum that a rule holds at one value, while every
  // other value of that sum stands where it is, ends the run at its bounds: only one point of its bounds keeps the
  // sum, so any step breaks it.
  void RefuseAnEstimateMovingASumAlone() const;

  std::vector<std::shared_ptr<Creator>> creators_;
};

}  // namespace estimates
}  // namespace korvel

#endif  // KORVEL_ESTIMATES_MANAGER_H_
