// A description of one estimated parameter with single bounds that turns itself into estimates, one per targeted
// value, and stays recorded in each as the estimate's creator.
#ifndef KORVEL_ESTIMATES_INFO_H_
#define KORVEL_ESTIMATES_INFO_H_

#include "Utilities/Types.h"

#include <memory>
#include <string>

#include "BaseClasses/Object.h"

namespace korvel {
namespace estimates {

class Info : public base::Object, public std::enable_shared_from_this<Info> {
 public:
  Info();
  ~Info() override = default;

  // Binds the parameters and requires the lower bound to be below the upper bound.
  void Validate();
  // Resolves the parameter text (bound by Validate) and makes the estimates; must be held by a shared pointer,
  // which each estimate keeps.
  void BuildEstimates();

 private:
  std::string parameter_;
  adouble lower_bound_ = 0.0;
  adouble upper_bound_ = 0.0;
  // Kept as given; nothing reads them.
  std::string prior_;
  std::string same_;
  std::string estimation_phase_;
  std::string mcmc_;
};

}  // namespace estimates
}  // namespace korvel

#endif  // KORVEL_ESTIMATES_INFO_H_
