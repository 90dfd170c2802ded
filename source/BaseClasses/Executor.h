// An object that time steps, processes and the model run at chosen points of a year or of the run.
#ifndef KORVEL_BASECLASSES_EXECUTOR_H_
#define KORVEL_BASECLASSES_EXECUTOR_H_

#include <memory>

#include "BaseClasses/Object.h"

namespace korvel {
namespace base {

class Executor : public Object, public std::enable_shared_from_this<Executor> {
 public:
  ~Executor() override = default;
  virtual void PreExecute() = 0;
  virtual void Execute() = 0;
};

}  // namespace base
}  // namespace korvel

#endif  // KORVEL_BASECLASSES_EXECUTOR_H_
