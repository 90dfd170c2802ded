// One free parameter of the model: a pointer to a value that a model object owns, with its bounds, its prior (the
// subclass) and the scale on which the minimiser sees it.
#ifndef KORVEL_ESTIMATES_ESTIMATE_H_
#define KORVEL_ESTIMATES_ESTIMATE_H_

#include "Utilities/Types.h"

#include <memory>
#include <string>
#include <vector>

#include "BaseClasses/Object.h"
#include "Estimates/Transformations/Transformation.h"

namespace korvel {
namespace estimates {
class Info;
class Manager;
}  // namespace estimates

class Estimate : public base::Object {
 public:
  // One of the prior's own keywords and its description.
  struct PriorKeyword {
    std::string keyword;
    std::string description;
  };

  // Binds the keywords every estimate accepts; the target is given by whatever makes the estimate.
  Estimate();
  ~Estimate() override = default;

  // Converts the copied values, defaults the parameter text to the label, refuses a lower bound above the upper
  // bound, makes the transformation (refusing a name it does not know, and a start value it cannot take), refuses
  // bounds that let the search give the target a value outside its range, runs the prior's own checks, then refuses
  // bounds that let the search give the target a value its prior cannot score, or reach one toward which its score
  // falls without limit.
  void Validate();
  // An estimate has nothing to build or reset: its value lives in its object.
  void Build() {}
  void Reset() {}

  // The target's value on the minimiser's scale.
  adouble GetValue();
  // Writes a value from the minimiser's scale into the target; works on what validation set up, nothing else.
  void SetValue(const adouble& value);
  // The value that SetValue would write into the target for a value from the minimiser's scale.
  double ModelValue(double value) const;
  // The prior's score of the target's current value.
  virtual adouble GetScore() = 0;
  // The log-Jacobian of the transformation at the target's current value, 0 without one: a sampler that moves the
  // value on the minimiser's scale subtracts it from the score so that it samples the prior as written, on the
  // model's scale.
  double LogJacobian() const;
  // Empty when the model's value lies within the bounds, on the scale they are given on (a transformed estimate's
  // bounds are transformed values); otherwise what follows the value in a message saying where it lies.
  std::string BoundsFault(double value) const;

  // A value the search gives the target at an end of what its bounds let it reach, on the model's scale: the image
  // of each bound; where the bounds hold 0 on a scale that turns back on itself there, the value at 0; and where a
  // scale gives values without limit beside 0, that limit (an infinity).
  struct ModelEnd {
    enum Kind { kBound, kZero, kBesideZero };
    // The bound the value comes from, or that would have to move to remove it.
    const char* keyword;
    double bound;
    double value;
    Kind kind;
  };
  std::vector<ModelEnd> ModelEnds() const;
  // The least and the greatest of them: every value the search may give the target lies between the two.
  base::Rule::Span ModelSpan() const;

  adouble* target() const { return target_; }
  void set_target(adouble* target) { target_ = target; }
  // The values the target accepts, as its object registered them; every value until set.
  const base::Range& range() const { return range_; }
  void set_range(const base::Range& range) { range_ = range; }
  // The object that owns the target, whose rules between values read it; null until set.
  const base::Object* owner() const { return owner_; }
  void set_owner(const base::Object* owner) { owner_ = owner; }
  const std::string& parameter() const { return parameter_; }
  const adouble& lower_bound() const { return lower_bound_; }
  const adouble& upper_bound() const { return upper_bound_; }
  bool mcmc() const { return mcmc_; }
  bool enabled() const { return enabled_; }
  const std::shared_ptr<estimates::Info>& creator() const { return creator_; }
  void set_creator(const std::shared_ptr<estimates::Info>& creator) { creator_ = creator; }
  const std::shared_ptr<estimates::Transformation>& transformation() const { return transformation_; }
  // The name of the scale the minimiser moves the value on, as the block gave it ("log"); empty without one.
  std::string scale_name() const { return transformation_ ? transformation_names_[0] : std::string(); }
  // The prior's own keywords in the order the prior bound them; an estimate block gives one value of each per target.
  const std::vector<PriorKeyword>& prior_keywords() const { return prior_keywords_; }

 protected:
  // The prior's checks of its own values.
  virtual void DoValidate() = 0;
  // The values the bounds may let the search give the target, in words that refuse the others: those the prior
  // scores, and an end of them where the score rises without limit, a wall that the search and the chain back away
  // from (a value on it is still not finite where it is evaluated). An end where the score falls without limit is
  // refused, since a search would head for it. Every value unless the score takes a log.
  virtual base::Range ScoredValues() const { return base::Range(); }
  // The values of a prior whose score takes the log of the value: those above 0, and 0 itself as a bound when the
  // score rises without limit toward it (wall_at_zero), as it does where the square of log x outgrows log x.
  base::Range ValuesAboveZero(bool wall_at_zero) const;
  // Binds one of the prior's own keywords as a required single value, which the score reads.
  void BindPrior(const std::string& keyword, adouble* value, const std::string& description = "");

  adouble* target_ = nullptr;
  base::Range range_;
  const base::Object* owner_ = nullptr;
  std::string parameter_;
  adouble lower_bound_;
  adouble upper_bound_;
  bool mcmc_ = true;
  // Accepted and stored so that configurations giving them load; nothing reads them.
  std::string prior_;
  unsigned estimation_phase_ = 1;
  std::vector<std::string> same_;
  bool enabled_ = true;
  std::shared_ptr<estimates::Info> creator_;
  std::vector<std::string> transformation_names_;
  std::shared_ptr<estimates::Transformation> transformation_;
  std::vector<PriorKeyword> prior_keywords_;

 private:
  // The search starts from the target's value on its scale; one that is not a number there passes every comparison
  // with the bounds, and the search would start from it.
  void RefuseStartValueOffTheScale() const;
  // The search moves the value only between the bounds, so every value it tries lies within the range when each
  // of the model ends does: the target's range, and the values its prior can score.
  void CheckBoundsAgainstRange(const base::Range& range) const;

  // Only the manager switches estimates on and off, for the profiles.
  friend class estimates::Manager;
  void set_enabled(bool enabled) { enabled_ = enabled; }
};

}  // namespace korvel

#endif  // KORVEL_ESTIMATES_ESTIMATE_H_
