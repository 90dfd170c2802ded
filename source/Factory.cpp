/*
 * Turns a block's type keywords into an object through the family table. Both texts are
 * lower-cased in place, the owning family is found, and its kind-keyword maker or its usual maker
 * is called. Create is CreateForBlock with an empty location.
 */
#include "Factory.h"

#include "Families.h"
#include "Utilities/To.h"

namespace korvel {

std::shared_ptr<base::Object> Factory::Create(std::string& object_type, std::string& sub_type) {
  return CreateForBlock(object_type, sub_type, "");
}

std::shared_ptr<base::Object> Factory::CreateForBlock(std::string& object_type, std::string& sub_type,
                                                      const std::string& type_location) {
  // The caller's strings change: after the call they hold the lower-case forms, so "Process"
  // becomes "process".
  object_type = utilities::ToLowercase(object_type);
  sub_type = utilities::ToLowercase(sub_type);

  const Family* family = Families::Owning(object_type);
  if (family == nullptr) return std::shared_ptr<base::Object>();
  // A kind keyword such as "mortality" goes to the kind maker with the sub-type; "process" goes
  // through the family's usual maker.
  return family->NamesKind(object_type) ? family->make_from_kind_keyword(object_type, sub_type, type_location)
                                        : family->make(object_type, sub_type, type_location);
}

}  // namespace korvel
