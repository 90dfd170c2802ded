// The curve that climbs from l to h, each value the fraction of the remaining distance to alpha gained at that age.
#ifndef KORVEL_SELECTIVITIES_CHILDREN_INCREASING_H_
#define KORVEL_SELECTIVITIES_CHILDREN_INCREASING_H_

#include "Utilities/Types.h"

#include <memory>

#include "Selectivities/Children/AgeRangeValues.h"

namespace korvel {
namespace selectivities {

class Increasing : public AgeRangeValues {
 public:
  Increasing();
  explicit Increasing(std::shared_ptr<Model> model);
  ~Increasing() override = default;

 protected:
  void DoValidate() override;
  void DoReset() override;

 private:
  adouble alpha_;
};

}  // namespace selectivities
}  // namespace korvel

#endif  // KORVEL_SELECTIVITIES_CHILDREN_INCREASING_H_
