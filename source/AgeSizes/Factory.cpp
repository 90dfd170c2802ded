#include "AgeSizes/Factory.h"

#include "AgeSizes/Children/Data.h"
#include "AgeSizes/Children/None.h"
#include "AgeSizes/Children/Schnute.h"
#include "AgeSizes/Children/VonBertalanffy.h"
#include "AgeSizes/Manager.h"

namespace korvel {
namespace agesizes {

std::shared_ptr<AgeSize> Factory::Create(const std::string& object_type, const std::string& sub_type) {
  std::shared_ptr<AgeSize> result;
  if (object_type != "age_size" && object_type != "age_sizes") return result;

  if (sub_type == "data")
    result = std::make_shared<Data>();
  else if (sub_type == "none")
    result = std::make_shared<None>();
  else if (sub_type == "schnute")
    result = std::make_shared<Schnute>();
  else if (sub_type == "von_bertalanffy")
    result = std::make_shared<VonBertalanffy>();

  if (result) Manager::Instance().AddObject(result);
  return result;
}

}  // namespace agesizes
}  // namespace korvel
