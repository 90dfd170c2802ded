// Owns every size-weight relationship in the order of creation and finds them by label.
#ifndef KORVEL_SIZEWEIGHTS_MANAGER_H_
#define KORVEL_SIZEWEIGHTS_MANAGER_H_

#include <memory>
#include <string>

#include "BaseClasses/Manager.h"
#include "SizeWeights/SizeWeight.h"

namespace korvel {
namespace sizeweights {

class Manager : public oldbase::Manager<Manager, SizeWeight> {
 public:
  Manager() = default;
  ~Manager() override = default;

  // The first size weight created with this label, or an empty pointer.
  std::shared_ptr<SizeWeight> GetSizeWeight(const std::string& label) const;
};

}  // namespace sizeweights
}  // namespace korvel

#endif  // KORVEL_SIZEWEIGHTS_MANAGER_H_
