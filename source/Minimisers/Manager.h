// Owns every minimiser in the order of its block and chooses the one active minimiser that the estimation, MCMC
// and profiling runs use.
#ifndef KORVEL_MINIMISERS_MANAGER_H_
#define KORVEL_MINIMISERS_MANAGER_H_

#include <memory>

#include "BaseClasses/Manager.h"
#include "Minimisers/Minimiser.h"

namespace korvel {
namespace minimisers {

class Manager : public oldbase::Manager<minimisers::Manager, Minimiser> {
 public:
  Manager() = default;
  ~Manager() override = default;

  // Releases the minimisers and forgets the active one.
  void RemoveAllObjects() override;
  // Validates every minimiser, then chooses the active one: the only minimiser, whatever its "active" line says,
  // or the one of several whose "active" is true; more than one set is an error, none leaves no active minimiser.
  void Validate() override;

  // Empty when no minimiser is active.
  const std::shared_ptr<Minimiser>& active_minimiser() const { return active_minimiser_; }

 private:
  std::shared_ptr<Minimiser> active_minimiser_;
};

}  // namespace minimisers
}  // namespace korvel

#endif  // KORVEL_MINIMISERS_MANAGER_H_
