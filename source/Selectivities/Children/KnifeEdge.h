// The knife-edge curve: 0 below the edge e, alpha from e up.
#ifndef KORVEL_SELECTIVITIES_CHILDREN_KNIFEEDGE_H_
#define KORVEL_SELECTIVITIES_CHILDREN_KNIFEEDGE_H_

#include "Utilities/Types.h"

#include <memory>

#include "Selectivities/Selectivity.h"

namespace korvel {
namespace selectivities {

class KnifeEdge : public Selectivity {
 public:
  KnifeEdge();
  explicit KnifeEdge(std::shared_ptr<Model> model);
  ~KnifeEdge() override = default;

 protected:
  void DoValidate() override;
  void DoReset() override;

 private:
  adouble e_;
  adouble alpha_;
};

}  // namespace selectivities
}  // namespace korvel

#endif  // KORVEL_SELECTIVITIES_CHILDREN_KNIFEEDGE_H_
