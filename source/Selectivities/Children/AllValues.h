// The curve given as one value for every model age, the first belonging to min_age.
#ifndef KORVEL_SELECTIVITIES_CHILDREN_ALLVALUES_H_
#define KORVEL_SELECTIVITIES_CHILDREN_ALLVALUES_H_

#include "Utilities/Types.h"

#include <memory>
#include <vector>

#include "Selectivities/Selectivity.h"

namespace korvel {
namespace selectivities {

class AllValues : public Selectivity {
 public:
  AllValues();
  explicit AllValues(std::shared_ptr<Model> model);
  ~AllValues() override = default;

 protected:
  void DoValidate() override;
  void DoReset() override;

 private:
  std::vector<adouble> v_;
};

}  // namespace selectivities
}  // namespace korvel

#endif  // KORVEL_SELECTIVITIES_CHILDREN_ALLVALUES_H_
