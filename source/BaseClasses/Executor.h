// An object that time steps, processes and the model run at chosen points of a year or of the run.
#ifndef KORVEL_BASECLASSES_EXECUTOR_H_
#define KORVEL_BASECLASSES_EXECUTOR_H_

#include "Utilities/Types.h"

#include <memory>

#include "BaseClasses/Object.h"

namespace korvel {
namespace base {

class Executor : public Object, public std::enable_shared_from_this<Executor> {
 public:
  ~Executor() override = default;
  virtual void PreExecute() = 0;
  virtual void Execute() = 0;
  // The value that the latest Execute recorded for the reports, for an executor that records one (a derived
  // quantity); null for the others. A run whose values are reported ends when it is not finite.
  virtual const adouble* RecordedValue() const { return nullptr; }
};

}  // namespace base
}  // namespace korvel

#endif  // KORVEL_BASECLASSES_EXECUTOR_H_
