#include "Estimates/Children/Beta.h"

#include <sstream>
#include <string>

#include "Utilities/To.h"

namespace korvel {
namespace estimates {

Beta::Beta() {
  beta_.Bind(
      [this](const char* keyword, adouble* value, const char* description) { BindPrior(keyword, value, description); });
}

void Beta::DoValidate() { beta_.Validate(*this, KORVEL_CALLER()); }

namespace {

// The words that refuse a bound at an end whose shape parameter is below 1: the score (1 - shape) log(distance)
// falls without limit toward it.
std::string FallingEndWords(const char* end, double at, const char* shape, const char* formula, double value) {
  std::ostringstream words;
  words << "is where its beta prior's score falls without limit, so a search would head for it: at " << end << " ("
        << at << ") the prior's exponent " << shape << " = " << formula << " x ((mu - a) (b - mu) / sigma^2 - 1) is "
        << utilities::ExactText(value) << ", below 1. Keep the bound off " << end << ", or make " << shape
        << " at least 1 with a smaller sigma";
  return words.str();
}

// An exponent of 1 at an end, up to the rounding of the arithmetic that gives it: a sigma worked out to make it 1
// gives 0.9999999999999996, say. Short of 1 by so little, (1 - shape) log(distance) stays above -1e-9 down to a
// distance of 1e-300.
bool ReachesOne(double shape) { return shape >= 1.0 - 1e-12; }

}  // namespace

base::Range Beta::ScoredValues() const {
  const double a = beta_.a.value();
  const double b = beta_.b.value();
  const double shape_at_a = beta_.ShapeAtA();
  const double shape_at_b = beta_.ShapeAtB();
  std::ostringstream words;
  words << "is outside the values its beta prior can score: log(x - a) and log(b - x) need x between a (" << a
        << ") and b (" << b << ")";
  return base::Range::Spanning(a, ReachesOne(shape_at_a), b, ReachesOne(shape_at_b), words.str())
      .WithWordsAtLowerEnd(FallingEndWords("a", a, "m n", "(mu - a) / (b - a)", shape_at_a))
      .WithWordsAtUpperEnd(FallingEndWords("b", b, "(1 - m) n", "(b - mu) / (b - a)", shape_at_b));
}

adouble Beta::GetScore() {
  const BetaParameters& p = beta_;
  m_ = (p.mu - p.a) / (p.b - p.a);
  n_ = -1.0 + (p.mu - p.a) * (p.b - p.mu) / (p.sigma * p.sigma);
  m_times_n_ = m_ * n_;
  one_minus_m_times_n_ = (1.0 - m_) * n_;
  return (1.0 - m_times_n_) * log(*target_ - p.a) + (1.0 - one_minus_m_times_n_) * log(p.b - *target_);
}

}  // namespace estimates
}  // namespace korvel
