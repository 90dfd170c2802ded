#include "Estimates/BetaParameters.h"

#include <cmath>

namespace korvel {
namespace estimates {

void BetaParameters::Validate(const base::Object& owner, const utilities::logging::Origin& caller) const {
  const ParameterList& parameters = owner.parameters();
  if (sigma.value() <= 0.0) {
    LOG_FATAL_FOR(caller) << parameters.location("sigma") << ": sigma (" << sigma.value()
                          << ") cannot be less than or equal to 0.0";
  }
  if (b.value() <= a.value()) {
    LOG_FATAL_FOR(caller) << parameters.location("b") << ": b (" << b.value() << ") cannot be less than or equal to a ("
                          << a.value() << ")";
  }
  // A mean at or outside an end leaves no sigma that fits, so the mean is blamed before sigma is.
  if (mu.value() <= a.value() || mu.value() >= b.value()) {
    LOG_FATAL_FOR(caller) << parameters.location("mu") << ": mu (" << mu.value() << ") must lie between a ("
                          << a.value() << ") and b (" << b.value()
                          << "), both excluded: it is the mean of a beta distribution on a to b";
  }
  // The shape parameters m n and (1 - m) n are positive only while the variance stays below (mu - a)(b - mu).
  if (Count() <= 0.0) {
    LOG_FATAL_FOR(caller) << parameters.location("sigma") << ": sigma (" << sigma.value()
                          << ") is too large: a beta distribution of mean mu (" << mu.value() << ") on a (" << a.value()
                          << ") to b (" << b.value() << ") needs sigma below sqrt((mu - a) (b - mu)) = "
                          << std::sqrt((mu.value() - a.value()) * (b.value() - mu.value()));
  }
}

double BetaParameters::Count() const {
  return (mu.value() - a.value()) * (b.value() - mu.value()) / (sigma.value() * sigma.value()) - 1.0;
}

double BetaParameters::ShapeAtA() const { return (mu.value() - a.value()) / (b.value() - a.value()) * Count(); }

double BetaParameters::ShapeAtB() const { return (1.0 - (mu.value() - a.value()) / (b.value() - a.value())) * Count(); }

}  // namespace estimates
}  // namespace korvel
