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
  // Every creator makes its estimates, in block order; then every estimate validates.
  void Validate() override;

  // The estimates whose enabled flag is set, in the manager's order on every call.
  std::vector<std::shared_ptr<Estimate>> GetEnabled() const;
  unsigned GetEnabledCount() const;
  // Switch every estimate that matches the name; a name that matches nothing changes nothing.
  void EnableEstimate(const std::string& name) { SetEnabled(name, true); }
  void DisableEstimate(const std::string& name) { SetEnabled(name, false); }
  bool HasEstimate(const std::string& name) const;
  // The first estimate whose parameter text is the name; empty, after listing every estimate, when there is none.
  std::shared_ptr<Estimate> GetEstimate(const std::string& name) const;

  const std::vector<std::shared_ptr<Creator>>& creators() const { return creators_; }

 private:
  // The estimate's parameter text, or the parameter text of the information object that made it, equals the name
  // exactly.
  static bool Matches(const Estimate& estimate, const std::string& name);
  void SetEnabled(const std::string& name, bool enabled);

  std::vector<std::shared_ptr<Creator>> creators_;
};

}  // namespace estimates
}  // namespace korvel

#endif  // KORVEL_ESTIMATES_MANAGER_H_
