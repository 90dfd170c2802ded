#include "Factory.h"

#include <algorithm>
#include <vector>

#include "Families.h"
#include "Utilities/To.h"

namespace korvel {

namespace {

bool Has(const std::vector<std::string>& keywords, const std::string& keyword) {
  return std::find(keywords.begin(), keywords.end(), keyword) != keywords.end();
}

}  // namespace

std::shared_ptr<base::Object> Factory::Create(std::string& object_type, std::string& sub_type) {
  return CreateForBlock(object_type, sub_type, "");
}

std::shared_ptr<base::Object> Factory::CreateForBlock(std::string& object_type, std::string& sub_type,
                                                      const std::string& type_location) {
  object_type = utilities::ToLowercase(object_type);
  sub_type = utilities::ToLowercase(sub_type);

  for (const Family& family : Families::All()) {
    if (Has(family.keywords, object_type)) return family.make(object_type, sub_type, type_location);
    if (Has(family.kind_keywords, object_type))
      return family.make_from_kind_keyword(object_type, sub_type, type_location);
  }
  return std::shared_ptr<base::Object>();
}

}  // namespace korvel
