// Pulls the average of a list of model values towards a constant: multiplier x (m - k)^2, where m is the mean
// ("k"), the mean of the logarithms ("l") or the logarithm of the mean ("m") of the values.
#ifndef KORVEL_PENALTIES_CHILDREN_VECTORAVERAGE_H_
#define KORVEL_PENALTIES_CHILDREN_VECTORAVERAGE_H_

#include "Utilities/Types.h"

#include <string>

#include "Penalties/Penalty.h"
#include "Penalties/VectorTarget.h"

namespace korvel {
namespace penalties {

class VectorAverage : public Penalty {
 public:
  VectorAverage();
  ~VectorAverage() override = default;

  adouble GetScore() override;

 protected:
  // Reads the method once, refusing any but k, l and m.
  void DoValidate() override;
  void DoBuild() override;

 private:
  enum class Method { kUnvalidated, kMean, kMeanOfLogs, kLogOfMean };

  std::string parameter_;
  std::string method_;
  VectorTarget target_;
  adouble multiplier_;
  adouble k_;
  Method method_kind_ = Method::kUnvalidated;
};

}  // namespace penalties
}  // namespace korvel

#endif  // KORVEL_PENALTIES_CHILDREN_VECTORAVERAGE_H_
