// The base of every size-weight relationship: turns a mean size into a mean weight.
#ifndef KORVEL_SIZEWEIGHTS_SIZEWEIGHT_H_
#define KORVEL_SIZEWEIGHTS_SIZEWEIGHT_H_

#include "Utilities/Types.h"

#include <string>

#include "BaseClasses/Object.h"

namespace korvel {

class SizeWeight : public base::Object {
 public:
  // Binds the keywords every size weight accepts: label and type.
  SizeWeight();
  ~SizeWeight() override = default;

  // Populates the parameters, then runs the type's own checks.
  void Validate();
  void Build() { DoBuild(); }
  void Reset() { DoReset(); }

  // The mean weight of fish of mean size size whose sizes follow distribution with this cv.
  virtual adouble mean_weight(const adouble& size, const std::string& distribution, const adouble& cv) const = 0;

 protected:
  virtual void DoValidate() = 0;
  virtual void DoBuild() = 0;
  virtual void DoReset() = 0;
};

}  // namespace korvel

#endif  // KORVEL_SIZEWEIGHTS_SIZEWEIGHT_H_
