#include "Selectivities/Children/DoubleExponential.h"

#include <sstream>

#include "Model/Model.h"
#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace selectivities {

DoubleExponential::DoubleExponential() : DoubleExponential(Model::Instance()) {}

DoubleExponential::DoubleExponential(std::shared_ptr<Model> model)
    : Selectivity(model),
      x1_above_x0_("x1", base::Range::AtLeast(0.0, ""), base::Rule::Side::kWithin, [this] { return BetweenWords(); }),
      x1_below_x2_("x1", base::Range::AtLeast(0.0, ""), base::Rule::Side::kWithin, [this] { return BetweenWords(); }),
      x1_apart_from_x0_("x1", base::Range::Closed(0.0, 0.0, ""), base::Rule::Side::kOutside, [this] {
        std::ostringstream words;
        words << ": x1 (" << x1_.value() << ") cannot equal x0 (" << x0_.value()
              << ") because the curve up to x0 divides by x1 - x0";
        return words.str();
      }) {
  parameters_.Bind<adouble>("x0", &x0_, "The age at which the limbs meet, where the curve is alpha x y0");
  parameters_.Bind<adouble>("x1", &x1_,
                            "An age from x0 to x2, not x0, that sets the lower limb: below x0 the curve is alpha x y0 "
                            "x (y1 / y0)^((age - x0) / (x1 - x0))");
  parameters_.Bind<adouble>("x2", &x2_,
                            "An age above x0, at least x1, where the curve is alpha x y2: above x0 it is alpha x y0 x "
                            "(y2 / y0)^((age - x0) / (x2 - x0))");
  parameters_.Bind<adouble>("y0", &y0_, "The curve's value at x0, over alpha; above 0");
  parameters_.Bind<adouble>("y1", &y1_, "The value that sets the lower limb with x1 (see x1), above 0");
  parameters_.Bind<adouble>("y2", &y2_, "The curve's value at x2, over alpha; above 0");
  parameters_.Bind<adouble>("alpha", &alpha_, "A factor on the whole curve, above 0", 1.0);
  RegisterAsEstimable("x0", &x0_);
  // The limbs divide by y0, and raise y1 / y0 and y2 / y0 to powers: a zero there would leave an infinite or
  // undefined value (or an undefined derivative) in the cache.
  const base::Range positive = base::Range::Above(0.0, "is less than 0.0");
  RegisterAsEstimable("y0", &y0_,
                      positive.WithWordsAtLowerEnd("cannot be 0.0 because both limbs of the curve divide by it"));
  RegisterAsEstimable("y1", &y1_,
                      positive.WithWordsAtLowerEnd("cannot be 0.0 because the curve up to x0 raises it to a power"));
  RegisterAsEstimable("y2", &y2_,
                      positive.WithWordsAtLowerEnd("cannot be 0.0 because the curve above x0 raises it to a power"));
  RegisterAsEstimable("alpha", &alpha_, base::Range::Above(0.0, "is less than or equal to 0.0"));

  // Only x0 is estimable, so only the rules between it and x1 can be broken by anything but the block; x1 - x0 is
  // the sum of each of those two rules.
  for (base::Rule* rule : {&x1_above_x0_, &x1_apart_from_x0_}) {
    rule->AddValue(x1_, 1.0);
    rule->AddValue(x0_, -1.0);
  }
  x1_below_x2_.AddValue(x2_, 1.0);
  x1_below_x2_.AddValue(x1_, -1.0);
  for (base::Rule* rule : {&x1_above_x0_, &x1_below_x2_, &x1_apart_from_x0_}) RegisterRule(rule);
}

std::string DoubleExponential::BetweenWords() const {
  std::ostringstream words;
  words << ": x1 (" << x1_.value() << ") must be between x0 (" << x0_.value() << ") and x2 (" << x2_.value() << ")";
  return words.str();
}

void DoubleExponential::DoValidate() {
  if (!x1_above_x0_.Holds() || !x1_below_x2_.Holds()) LOG_FATAL() << x1_above_x0_.Statement();
  for (const char* name : {"y0", "y1", "y2"}) {
    const double value = GetEstimable(name)->value();
    if (const std::string* refusal = RangeRefusal(name, value)) {
      // A y of 0 is refused for what the curve cannot do with it, which the value would only repeat.
      if (value == 0.0) LOG_FATAL_P(name) << ": " << name << " " << *refusal;
      LOG_FATAL_P(name) << ": " << name << " (" << value << ") " << *refusal;
    }
  }
  if (const std::string* refusal = RangeRefusal("alpha", alpha_.value()))
    LOG_FATAL_P("alpha") << ": alpha (" << alpha_.value() << ") " << *refusal;
  // The curve up to x0 divides by x1 - x0.
  if (!x1_apart_from_x0_.Holds()) LOG_FATAL() << x1_apart_from_x0_.Statement();
}

void DoubleExponential::DoReset() {
  StoreEveryAge([this](unsigned age) -> adouble {
    adouble distance = static_cast<double>(age) - x0_;
    if (distance <= 0.0) return alpha_ * y0_ * pow(y1_ / y0_, distance / (x1_ - x0_));
    return alpha_ * y0_ * pow(y2_ / y0_, distance / (x2_ - x0_));
  });
}

}  // namespace selectivities
}  // namespace korvel
