// The share of fish newly selected at each age under a logistic ogive, between the ages l and h.
#ifndef KORVEL_SELECTIVITIES_CHILDREN_LOGISTICPRODUCING_H_
#define KORVEL_SELECTIVITIES_CHILDREN_LOGISTICPRODUCING_H_

#include "Utilities/Types.h"

#include <memory>

#include "Selectivities/Children/LogisticShape.h"

namespace korvel {
namespace selectivities {

class LogisticProducing : public LogisticShape {
 public:
  LogisticProducing();
  explicit LogisticProducing(std::shared_ptr<Model> model);
  ~LogisticProducing() override = default;

 protected:
  void DoReset() override;

 private:
  unsigned l_ = 0;
  unsigned h_ = 0;
  // The logistic ogive at age, without cut-offs.
  adouble Ogive(double age) const;
};

}  // namespace selectivities
}  // namespace korvel

#endif  // KORVEL_SELECTIVITIES_CHILDREN_LOGISTICPRODUCING_H_
