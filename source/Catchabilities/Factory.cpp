#include "Catchabilities/Factory.h"

#include "BaseClasses/Factory.h"
#include "Catchabilities/Children/Free.h"
#include "Catchabilities/Manager.h"

namespace korvel {
namespace catchabilities {

namespace {

// A block cannot name its kind (there is no type line), so the empty sub-type is the free one.
const base::Keyword<Catchability> kKeywords[] = {
    {"free", &base::Make<Catchability, Free>},
    {"", &base::Make<Catchability, Free>},
};

}  // namespace

std::shared_ptr<Catchability> Factory::Create(const std::string& object_type, const std::string& sub_type) {
  if (object_type != "catchability") return std::shared_ptr<Catchability>();
  return base::CreateFromTable<Manager>(kKeywords, sub_type);
}

}  // namespace catchabilities
}  // namespace korvel
