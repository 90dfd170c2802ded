// An observation taken around one process: what it sees is a proportion of the change that the process makes to
// the partition in the observation's time step. Parent is the kind observed (abundance, biomass or proportions at
// age); the concrete classes only name the pair.
#ifndef KORVEL_OBSERVATIONS_CHILDREN_AROUNDPROCESS_H_
#define KORVEL_OBSERVATIONS_CHILDREN_AROUNDPROCESS_H_

#include "Utilities/Types.h"

#include <string>

#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace observations {

template <typename Parent>
class AroundProcess : public Parent {
 public:
  ~AroundProcess() override = default;

 protected:
  // origin is the concrete class's: its errors name that class's file.
  explicit AroundProcess(utilities::logging::Origin origin);

  // After the parent's build: checks the proportion, hands it to the observation and subscribes to the process in
  // each of the observation's years.
  void DoBuild() override;

 protected:
  using Parent::parameters_;

 private:
  utilities::logging::Origin origin_;
  std::string process_label_;
  adouble process_proportion_ = 0.5;
};

}  // namespace observations
}  // namespace korvel

#endif  // KORVEL_OBSERVATIONS_CHILDREN_AROUNDPROCESS_H_
