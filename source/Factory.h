// Turns a block keyword and its sub-type into an object through the family that owns the keyword (see Families).
#ifndef KORVEL_FACTORY_H_
#define KORVEL_FACTORY_H_

#include <memory>
#include <string>

#include "BaseClasses/Object.h"

namespace korvel {

class Factory {
 public:
  // Lower-cases both texts in place; an empty pointer when no family knows the keyword.
  static std::shared_ptr<base::Object> Create(std::string& object_type, std::string& sub_type);
  // The same for a block whose type line, or header where it has none, is at type_location ("At line N of F: "),
  // which a family that refuses the type in its own words puts before its message.
  static std::shared_ptr<base::Object> CreateForBlock(std::string& object_type, std::string& sub_type,
                                                      const std::string& type_location);
};

}  // namespace korvel

#endif  // KORVEL_FACTORY_H_
