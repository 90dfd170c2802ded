// Owns every derived quantity in the order of creation and finds one by label.
#ifndef KORVEL_DERIVEDQUANTITIES_MANAGER_H_
#define KORVEL_DERIVEDQUANTITIES_MANAGER_H_

#include <memory>
#include <string>

#include "BaseClasses/Manager.h"
#include "DerivedQuantities/DerivedQuantity.h"

namespace korvel {
namespace derivedquantities {

class Manager : public oldbase::Manager<derivedquantities::Manager, DerivedQuantity> {
 public:
  Manager() = default;
  ~Manager() override = default;

  // The first derived quantity with exactly this label; an empty pointer when none has it, which the caller
  // reports at the line that names the label.
  std::shared_ptr<DerivedQuantity> GetDerivedQuantity(const std::string& label) const;
};

}  // namespace derivedquantities
}  // namespace korvel

#endif  // KORVEL_DERIVEDQUANTITIES_MANAGER_H_
