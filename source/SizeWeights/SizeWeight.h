// The base of every size-weight relationship: turns a mean size into a mean weight.
#ifndef KORVEL_SIZEWEIGHTS_SIZEWEIGHT_H_
#define KORVEL_SIZEWEIGHTS_SIZEWEIGHT_H_

#include "Utilities/Types.h"

#include <string>

#include "BaseClasses/Object.h"

namespace korvel {

class SizeWeight : public base::Object {
 public:
  // Whether the spread of sizes about their mean enters the mean weight.
  enum class Spread { kIgnored, kCorrected };

  // Binds the keywords every size weight accepts: label and type.
  SizeWeight();
  ~SizeWeight() override = default;

  // Populates the parameters, then runs the type's own checks.
  void Validate();
  void Build() { DoBuild(); }
  void Reset() { DoReset(); }

  // Only the distributions "normal" and "lognormal", compared exactly, correct for the spread. Age sizes
  // settle this once while they build, so that their iteration compares no text.
  static Spread SpreadOf(const std::string& distribution);

  // The mean weight of fish of mean size size whose sizes follow distribution with this cv.
  adouble mean_weight(const adouble& size, const std::string& distribution, const adouble& cv) const {
    return MeanWeight(size, SpreadOf(distribution), cv);
  }
  // The same with the distribution already settled by SpreadOf.
  adouble mean_weight(const adouble& size, Spread spread, const adouble& cv) const {
    return MeanWeight(size, spread, cv);
  }

 protected:
  virtual void DoValidate() = 0;
  virtual void DoBuild() = 0;
  virtual void DoReset() = 0;
  virtual adouble MeanWeight(const adouble& size, Spread spread, const adouble& cv) const = 0;
};

}  // namespace korvel

#endif  // KORVEL_SIZEWEIGHTS_SIZEWEIGHT_H_
