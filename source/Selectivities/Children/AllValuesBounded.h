// The curve given as values for the ages l to h - 1, zero elsewhere.
#ifndef KORVEL_SELECTIVITIES_CHILDREN_ALLVALUESBOUNDED_H_
#define KORVEL_SELECTIVITIES_CHILDREN_ALLVALUESBOUNDED_H_

#include "Utilities/Types.h"

#include <memory>

#include "Selectivities/Children/AgeRangeValues.h"

namespace korvel {
namespace selectivities {

class AllValuesBounded : public AgeRangeValues {
 public:
  AllValuesBounded();
  explicit AllValuesBounded(std::shared_ptr<Model> model);
  ~AllValuesBounded() override = default;

 protected:
  void DoValidate() override;
  void DoReset() override;
};

}  // namespace selectivities
}  // namespace korvel

#endif  // KORVEL_SELECTIVITIES_CHILDREN_ALLVALUESBOUNDED_H_
