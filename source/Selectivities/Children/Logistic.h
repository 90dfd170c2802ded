// The logistic curve: alpha / 2 at a50 and 0.95 alpha at a50 + ato95, flat beyond five ato95 either side.
#ifndef KORVEL_SELECTIVITIES_CHILDREN_LOGISTIC_H_
#define KORVEL_SELECTIVITIES_CHILDREN_LOGISTIC_H_

#include "Utilities/Types.h"

#include <memory>

#include "Selectivities/Children/LogisticShape.h"

namespace korvel {
namespace selectivities {

class Logistic : public LogisticShape {
 public:
  Logistic();
  explicit Logistic(std::shared_ptr<Model> model);
  ~Logistic() override = default;

  // The logistic value at age: 0 where (a50 - age) / ato95 exceeds 5, alpha where it is below -5.
  static adouble Value(const adouble& a50, const adouble& ato95, const adouble& alpha, unsigned age);

 protected:
  void DoReset() override;
};

}  // namespace selectivities
}  // namespace korvel

#endif  // KORVEL_SELECTIVITIES_CHILDREN_LOGISTIC_H_
