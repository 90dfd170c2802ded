#include "AgeSizes/Children/Schnute.h"

#include <cmath>
#include <sstream>

#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace agesizes {
namespace {

// The power of a zero base is 0 for the positive exponents used here, taken without the diagnostic that the
// power of a zero base would log.
adouble PowerOfNonNegative(const adouble& base, const adouble& exponent) {
  if (base == 0.0) return 0.0;
  return pow(base, exponent);
}

}  // namespace

Schnute::Schnute()
    : GrowthCurve(KORVEL_ORIGIN()),
      taus_apart_("tau2", base::Range::Closed(0.0, 0.0, ""), base::Rule::Side::kOutside, [this] {
        std::ostringstream words;
        words << "(" << tau2_.value() << ") cannot be equal to tau1 (" << tau1_.value() << ")";
        return words.str();
      }) {
  parameters_.Bind<adouble>("y1", &y1_, "The mean size at age tau1, 0 or more");
  parameters_.Bind<adouble>("y2", &y2_, "The mean size at age tau2, 0 or more");
  parameters_.Bind<adouble>("tau1", &tau1_, "The first reference age, at which the mean size is y1");
  parameters_.Bind<adouble>("tau2", &tau2_,
                            "The second reference age, at which the mean size is y2; not equal to tau1");
  parameters_.Bind<adouble>("a", &a_,
                            "The rate of growth, above 0: the mean size at age t is (y1^b + (y2^b - y1^b) (1 - exp(-a "
                            "(t - tau1))) / (1 - exp(-a (tau2 - tau1))))^(1/b), 0 where that is not above 0");
  parameters_.Bind<adouble>("b", &b_, "The shape of the curve, at least 1 (see a)");
  BindSizeWeight();

  // A negative size has no real power for a fractional b.
  const base::Range size = base::Range::AtLeast(0.0, "cannot be less than 0.0");
  RegisterAsEstimable("y1", &y1_, size);
  RegisterAsEstimable("y2", &y2_, size);
  RegisterAsEstimable("tau1", &tau1_);
  RegisterAsEstimable("tau2", &tau2_);
  RegisterAsEstimable("a", &a_, base::Range::Above(0.0, "cannot be less than or equal to 0.0"));
  RegisterAsEstimable("b", &b_, base::Range::AtLeast(1.0, "cannot be less than 1.0"));
  taus_apart_.AddValue(tau2_, 1.0);
  taus_apart_.AddValue(tau1_, -1.0);
  RegisterRule(&taus_apart_);
}

void Schnute::DoValidate() {
  if (const std::string* refusal = RangeRefusal("a", a_.value()))
    LOG_FATAL_P("a") << "(" << a_.value() << ") " << *refusal;
  if (const std::string* refusal = RangeRefusal("b", b_.value()))
    LOG_FATAL_P("b") << "(" << b_.value() << ") " << *refusal;
  if (const std::string* refusal = RangeRefusal("y1", y1_.value()))
    LOG_FATAL_P("y1") << " (" << y1_.value() << ") " << *refusal;
  if (const std::string* refusal = RangeRefusal("y2", y2_.value()))
    LOG_FATAL_P("y2") << " (" << y2_.value() << ") " << *refusal;
  if (!taus_apart_.Holds()) LOG_FATAL() << taus_apart_.Statement();
}

// With the values validation lets through (a > 0, b >= 1, tau1 != tau2, y1 and y2 >= 0) the curve is a finite
// number at every age; only the floating-point evaluation of its formula can overflow, and 0 x inf or inf / inf
// then give NaN. Each such case is computed from an equivalent form or as its limit here; a size that truly
// lies beyond the range of a double ends the run. Sizes are computed only while building and resetting.
adouble Schnute::SizeAt(unsigned age, const adouble& proportion) const {
  adouble fractional_age = static_cast<double>(age) + proportion;
  // Scaled by the larger of y1 and y2, so that y^b cannot overflow for a large b:
  // size = y_max (r1^b + (r2^b - r1^b) f)^(1/b) with r = y / y_max.
  adouble largest = y1_ > y2_ ? y1_ : y2_;
  if (largest == 0.0) return 0.0;
  adouble y1_power = PowerOfNonNegative(y1_ / largest, b_);
  adouble difference = PowerOfNonNegative(y2_ / largest, b_) - y1_power;
  // Equal sizes give a flat curve: the formula is y1 at every age, while f may overflow far below tau1.
  adouble base = y1_power;
  if (difference != 0.0) base += difference * GrowthFraction(fractional_age);
  // Sizes below 0 are returned as 0. A base at or below 0 gives such a size (or, for a fractional 1/b, no real
  // root at all), so it is caught before the root is taken; this includes a base that overflowed to -inf.
  if (base <= 0.0) return 0.0;
  adouble size = largest * pow(base, 1.0 / b_);
  if (!std::isfinite(size.value())) {
    LOG_FATAL() << location() << ": the mean size at age " << age << " (t = " << fractional_age.value()
                << ") is too large to compute. The y1, y2, tau1, tau2, a or b parameters are probably wrong";
  }
  return size;
}

// f = (1 - e^x) / (1 - e^z) with x = -a (t - tau1) and z = -a (tau2 - tau1).
adouble Schnute::GrowthFraction(const adouble& fractional_age) const {
  adouble x = -a_ * (fractional_age - tau1_);
  adouble z = -a_ * (tau2_ - tau1_);
  // When a (tau2 - tau1) is so small that e^z rounds to 1 the denominator is 0, although the ages differ: the
  // curve is then straight, and f is its limit as a goes to 0.
  if (exp(z) == 1.0) return (fractional_age - tau1_) / (tau2_ - tau1_);
  // With t and tau2 both far below tau1 both exponentials overflow (inf / inf) while their ratio stays moderate:
  // f = e^(x - z) (1 - e^-x) / (1 - e^-z), where no power exceeds e^(x - z).
  if (x > 0.0 && z > 0.0) return exp(x - z) * ((1.0 - exp(-x)) / (1.0 - exp(-z)));
  // Otherwise an overflow of e^x is a truly enormous f (|1 - e^z| < 1), and of e^z a vanishing one.
  return (1.0 - exp(x)) / (1.0 - exp(z));
}

adouble Schnute::WeightAt(unsigned, const adouble& size) const { return size_weight_->mean_weight(size, spread_, cv_); }

}  // namespace agesizes
}  // namespace korvel
