#include "DerivedQuantities/Factory.h"

#include "DerivedQuantities/Children/Abundance.h"
#include "DerivedQuantities/Children/Biomass.h"
#include "DerivedQuantities/Manager.h"

namespace korvel {
namespace derivedquantities {

std::shared_ptr<DerivedQuantity> Factory::Create(const std::string& object_type, const std::string& sub_type) {
  std::shared_ptr<DerivedQuantity> result;
  if (object_type != "derived_quantity" && object_type != "derived_quantities") return result;

  // Created under a shared pointer, which the quantity hands to its time steps when it builds.
  if (sub_type == "abundance")
    result = std::make_shared<Abundance>();
  else if (sub_type == "biomass")
    result = std::make_shared<Biomass>();

  if (result) Manager::Instance().AddObject(result);
  return result;
}

}  // namespace derivedquantities
}  // namespace korvel
