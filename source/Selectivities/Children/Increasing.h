// The curve that climbs from l to h, each value the fraction of the remaining distance to alpha gained at that age.
#ifndef KORVEL_SELECTIVITIES_CHILDREN_INCREASING_H_
#define KORVEL_SELECTIVITIES_CHILDREN_INCREASING_H_

#include "Utilities/Types.h"

#include <memory>
#include <vector>

#include "Selectivities/Selectivity.h"

namespace korvel {
namespace selectivities {

class Increasing : public Selectivity {
 public:
  Increasing();
  explicit Increasing(std::shared_ptr<Model> model);
  ~Increasing() override = default;

 protected:
  void DoValidate() override;
  void DoReset() override;

 private:
  unsigned l_ = 0;
  unsigned h_ = 0;
  std::vector<adouble> v_;
  adouble alpha_;
};

}  // namespace selectivities
}  // namespace korvel

#endif  // KORVEL_SELECTIVITIES_CHILDREN_INCREASING_H_
