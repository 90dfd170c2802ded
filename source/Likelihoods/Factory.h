// Makes a likelihood from its keyword; there is no likelihood manager, the caller owns what it gets.
#ifndef KORVEL_LIKELIHOODS_FACTORY_H_
#define KORVEL_LIKELIHOODS_FACTORY_H_

#include <memory>
#include <string>
#include <vector>

#include "Likelihoods/Likelihood.h"

namespace korvel {
namespace likelihoods {

class Factory {
 public:
  // A new likelihood of the kind the keyword names, compared exactly (case matters); empty for any other text.
  static std::shared_ptr<Likelihood> Create(const std::string& sub_type);
  // The sub-types of its table, in the table's order.
  static std::vector<std::string> SubTypes();
};

}  // namespace likelihoods
}  // namespace korvel

#endif  // KORVEL_LIKELIHOODS_FACTORY_H_
