// The base of the scales on which a minimiser can see an estimate: forward from the model's value, back from the
// minimiser's value.
#ifndef KORVEL_ESTIMATES_TRANSFORMATIONS_TRANSFORMATION_H_
#define KORVEL_ESTIMATES_TRANSFORMATIONS_TRANSFORMATION_H_

#include "Utilities/Types.h"

namespace korvel {
namespace estimates {

class Transformation {
 public:
  virtual ~Transformation() = default;

  // A transformation has no parameters to check.
  virtual void DoValidate() {}
  // The model's value on the minimiser's scale.
  virtual adouble Transform(adouble value) = 0;
  // The minimiser's value back on the model's scale.
  virtual adouble Untransform(adouble value) = 0;
  // The log of |d model value / d minimiser value| at the model's value: what the log of a density of the model's
  // value gains when the density is taken of the minimiser's value instead, as a sampler on that scale needs it.
  virtual double LogJacobian(double value) const = 0;
  // Whether minimiser values just beside 0 give model values without limit.
  virtual bool LimitlessBesideZero() const { return false; }
  // The model values the forward direction takes, in words that refuse any other ("log(x) needs x above 0.0").
  virtual const char* Domain() const = 0;
};

}  // namespace estimates
}  // namespace korvel

#endif  // KORVEL_ESTIMATES_TRANSFORMATIONS_TRANSFORMATION_H_
