#include "Catchabilities/Factory.h"

#include "Catchabilities/Children/Free.h"
#include "Catchabilities/Manager.h"

namespace korvel {
namespace catchabilities {

std::shared_ptr<Catchability> Factory::Create(const std::string& object_type, const std::string& sub_type) {
  std::shared_ptr<Catchability> result;
  if (object_type != "catchability") return result;
  // A block cannot name its kind (there is no type line), so the empty sub-type is the free one.
  if (sub_type == "free" || sub_type.empty()) result = std::make_shared<Free>();
  if (result) Manager::Instance().AddObject(result);
  return result;
}

}  // namespace catchabilities
}  // namespace korvel
