// Creates the additional prior named by an "additional_prior" block's type line.
#ifndef KORVEL_ADDITIONALPRIORS_FACTORY_H_
#define KORVEL_ADDITIONALPRIORS_FACTORY_H_

#include <memory>
#include <string>
#include <vector>

#include "AdditionalPriors/AdditionalPrior.h"

namespace korvel {
namespace additionalpriors {

class Factory {
 public:
  // A new additional prior held by the manager, or an empty pointer for an unknown type.
  static std::shared_ptr<AdditionalPrior> Create(const std::string& sub_type);
  // The sub-types of its table, in the table's order.
  static std::vector<std::string> SubTypes();
};

}  // namespace additionalpriors
}  // namespace korvel

#endif  // KORVEL_ADDITIONALPRIORS_FACTORY_H_
