#include "SizeWeights/Factory.h"

#include "SizeWeights/Children/Basic.h"
#include "SizeWeights/Children/None.h"
#include "SizeWeights/Manager.h"

namespace korvel {
namespace sizeweights {

std::shared_ptr<SizeWeight> Factory::Create(const std::string& object_type, const std::string& sub_type) {
  std::shared_ptr<SizeWeight> result;
  if (object_type != "size_weight" && object_type != "size_weights") return result;

  if (sub_type == "none")
    result = std::make_shared<None>();
  else if (sub_type == "basic")
    result = std::make_shared<Basic>();

  if (result) Manager::Instance().AddObject(result);
  return result;
}

}  // namespace sizeweights
}  // namespace korvel
