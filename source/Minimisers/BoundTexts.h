// An estimate's value beside one of its bounds, as the minimiser's messages write them: in digits that tell the two
// apart and, for an estimate that the search moves on a transformed scale, with that scale named and the model's own
// values beside them.
#ifndef KORVEL_MINIMISERS_BOUNDTEXTS_H_
#define KORVEL_MINIMISERS_BOUNDTEXTS_H_

#include <string>

namespace korvel {

class Estimate;

namespace minimisers {

class BoundTexts {
 public:
  // value and bound are on the scale the bounds are given on. Without an estimate (a function that stands in for the
  // model) that is the model's own scale.
  BoundTexts(const Estimate* estimate, double value, double bound);

  const std::string& value() const { return value_; }
  const std::string& bound() const { return bound_; }
  // What follows the value, the bound or the two of them in a message: " on the log scale, 1e+07 in the model",
  // " on the log scale, 8886075.3 and 8886110.5 in the model"; empty for an estimate on the model's scale.
  std::string ValueScale() const;
  std::string BoundScale() const;
  std::string BothScale() const;

 private:
  std::string Scale(const std::string& model_values) const;

  std::string scale_;
  std::string value_;
  std::string bound_;
  std::string model_value_;
  std::string model_bound_;
};

}  // namespace minimisers
}  // namespace korvel

#endif  // KORVEL_MINIMISERS_BOUNDTEXTS_H_
