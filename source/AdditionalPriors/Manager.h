// Owns every additional prior in definition order.
#ifndef KORVEL_ADDITIONALPRIORS_MANAGER_H_
#define KORVEL_ADDITIONALPRIORS_MANAGER_H_

#include "AdditionalPriors/AdditionalPrior.h"
#include "BaseClasses/Manager.h"

namespace korvel {
namespace additionalpriors {

class Manager : public oldbase::Manager<additionalpriors::Manager, AdditionalPrior> {
 public:
  Manager() = default;
  ~Manager() override = default;
};

}  // namespace additionalpriors
}  // namespace korvel

#endif  // KORVEL_ADDITIONALPRIORS_MANAGER_H_
