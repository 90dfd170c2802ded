// Creates the minimiser kind named by a "minimiser" block's type line.
#ifndef KORVEL_MINIMISERS_FACTORY_H_
#define KORVEL_MINIMISERS_FACTORY_H_

#include <memory>
#include <string>
#include <vector>

#include "Minimisers/Minimiser.h"

namespace korvel {
namespace minimisers {

class Factory {
 public:
  // A new minimiser held by the manager; an unknown type is an error, whose message begins with type_location, the
  // location of the block's type line when it is known. No type at all gives an empty pointer, for the caller.
  static std::shared_ptr<Minimiser> Create(const std::string& object_type, const std::string& sub_type,
                                           const std::string& type_location = "");
  // The sub-types of its table, in the table's order.
  static std::vector<std::string> SubTypes();
};

}  // namespace minimisers
}  // namespace korvel

#endif  // KORVEL_MINIMISERS_FACTORY_H_
