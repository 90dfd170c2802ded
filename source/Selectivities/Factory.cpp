#include "Selectivities/Factory.h"

#include "Selectivities/Children/AllValues.h"
#include "Selectivities/Children/AllValuesBounded.h"
#include "Selectivities/Children/Constant.h"
#include "Selectivities/Children/DoubleExponential.h"
#include "Selectivities/Children/DoubleNormal.h"
#include "Selectivities/Children/Increasing.h"
#include "Selectivities/Children/InverseLogistic.h"
#include "Selectivities/Children/KnifeEdge.h"
#include "Selectivities/Children/Logistic.h"
#include "Selectivities/Children/LogisticProducing.h"
#include "Selectivities/Manager.h"

namespace korvel {
namespace selectivities {

std::shared_ptr<Selectivity> Factory::Create(const std::string& object_type, const std::string& sub_type) {
  std::shared_ptr<Selectivity> result;
  if (object_type != "selectivity" && object_type != "selectivities") return result;

  if (sub_type == "all_values")
    result = std::make_shared<AllValues>();
  else if (sub_type == "all_values_bounded")
    result = std::make_shared<AllValuesBounded>();
  else if (sub_type == "constant")
    result = std::make_shared<Constant>();
  else if (sub_type == "double_exponential")
    result = std::make_shared<DoubleExponential>();
  else if (sub_type == "double_normal")
    result = std::make_shared<DoubleNormal>();
  else if (sub_type == "increasing")
    result = std::make_shared<Increasing>();
  else if (sub_type == "inverse_logistic")
    result = std::make_shared<InverseLogistic>();
  else if (sub_type == "knife_edge")
    result = std::make_shared<KnifeEdge>();
  else if (sub_type == "logistic")
    result = std::make_shared<Logistic>();
  else if (sub_type == "logistic_producing")
    result = std::make_shared<LogisticProducing>();

  if (result) Manager::Instance().AddObject(result);
  return result;
}

}  // namespace selectivities
}  // namespace korvel
