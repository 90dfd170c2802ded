#include "Minimisers/Minimiser.h"

#include <boost/numeric/ublas/lu.hpp>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <utility>

#include "Estimates/BlockRules.h"
#include "Estimates/Manager.h"
#include "Minimisers/MinimumCheck.h"
#include "Utilities/Logging/Logging.h"
#include "Utilities/To.h"

namespace korvel {

namespace ublas = boost::numeric::ublas;

namespace {
// Entries this close to 0 count as 0: a Hessian row of them belongs to an estimate the search does not move.
constexpr double kZero = 1e-15;

bool IsZeroRow(const std::vector<double>& row) {
  for (double entry : row) {
    if (!(entry > -kZero && entry < kZero)) return false;
  }
  return true;
}
}  // namespace

Minimiser::Minimiser() {
  parameters_.Bind<std::string>("label", &label_, "The minimiser's name");
  parameters_.Bind<std::string>("type", &type_,
                                "The kind of minimiser, one of the sub-types that korvel -q minimiser lists");
  parameters_.Bind<bool>("active", &active_,
                         "Of several minimiser blocks, exactly one says true: the one that runs; a single block is "
                         "active whatever it says",
                         false);
  parameters_.Bind<bool>(
      "covariance", &covariance_,
      "Accepted and kept, but no run reads it: an MCMC run always inverts the Hessian into its covariance", true);
}

void Minimiser::Validate() {
  LOG_TRACE();
  parameters_.Populate();
  DoValidate();
}

void Minimiser::Build() {
  LOG_TRACE();
  hessian_size_ = estimates::Manager::Instance().GetEnabledCount();
  hessian_.assign(hessian_size_, std::vector<double>(hessian_size_, 0.0));
  hessian_allocated_ = true;
  DoBuild();
}

bool Minimiser::BuildCovarianceMatrix() {
  if (!hessian_allocated_)
    LOG_CODE_ERROR() << "Cannot build the covariance matrix as the hessian has not been allocated";
  covariance_matrix_.resize(0, 0);
  correlation_matrix_.resize(0, 0);
  covariance_lift_ = minimisers::spectrum::Lift();
  if (!curvature_fault_.empty()) WarnOfApproximation();

  const unsigned n = hessian_size_;
  std::vector<unsigned> not_finite;
  std::vector<bool> moved(n);
  for (unsigned i = 0; i < n; ++i) {
    bool finite = true;
    for (unsigned j = 0; j < n; ++j) finite = finite && std::isfinite(hessian_[i][j]);
    if (!finite) not_finite.push_back(i);
    moved[i] = !IsZeroRow(hessian_[i]);
  }
  if (!not_finite.empty()) {
    WarnNotInvertible("holds values that are not finite", not_finite);
    return false;
  }
  // Inverted as it is, a curvature that is not positive definite gives a covariance with no Cholesky factor, and
  // one within rounding of flat gives variances that send every proposal along its flat directions far past the
  // posterior. Raised to a floor there, the curvature keeps its shape wherever the fit determines it.
  Hessian inverted = hessian_;
  const std::string fault = minimisers::MinimumCheck::Fault(hessian_, moved);
  if (!fault.empty()) {
    covariance_lift_ = minimisers::spectrum::LiftToFloor(inverted, moved, minimisers::MinimumCheck::kFlatShare);
    if (covariance_lift_.raised > 0) WarnOfLift(fault);
  }

  ublas::matrix<double> factored(n, n);
  for (unsigned i = 0; i < n; ++i) {
    for (unsigned j = 0; j < n; ++j) factored(i, j) = inverted[i][j];
    // Only the diagonal entry changes, so the inversion can go ahead; the rest of the row stays as it was.
    if (!moved[i]) factored(i, i) = 1.0;
  }

  ublas::permutation_matrix<std::size_t> pivots(n);
  // The factorisation reports a zero pivot but goes on; the substitution would then divide by it, so it is
  // consulted here (the library's own check of it is compiled out of optimised builds).
  if (ublas::lu_factorize(factored, pivots) != 0) {
    WarnNotInvertible("is singular", DegenerateRows(factored, pivots));
    return false;
  }
  ublas::matrix<double> inverse = ublas::identity_matrix<double>(n);
  ublas::lu_substitute(factored, pivots, inverse);
  // A matrix that is singular but for rounding gives an inverse too large to hold.
  std::vector<unsigned> overflowed;
  for (unsigned i = 0; i < n; ++i) {
    for (unsigned j = 0; j < n; ++j) {
      if (std::isfinite(inverse(i, j))) continue;
      overflowed.push_back(i);
      break;
    }
  }
  if (!overflowed.empty()) {
    WarnNotInvertible("is singular", overflowed);
    return false;
  }

  covariance_matrix_ = inverse;
  correlation_matrix_ = covariance_matrix_;
  for (unsigned i = 0; i < n; ++i) {
    const double scale = std::sqrt(correlation_matrix_(i, i));
    for (unsigned j = 0; j < n; ++j) {
      correlation_matrix_(i, j) /= scale;
      correlation_matrix_(j, i) /= scale;
    }
  }
  return true;
}

void Minimiser::RefuseAFitItsBlocksRefuse() const {
  std::vector<const Estimate*> enabled;
  for (const std::shared_ptr<Estimate>& estimate : estimates::Manager::Instance().GetEnabled())
    enabled.push_back(estimate.get());
  const estimates::BrokenRule broken = estimates::FirstBrokenRule(enabled);
  if (broken.rule == nullptr) return;
  if (estimates::BoundsKeepRule(*broken.rule, enabled)) RefuseAPointThatMetARule(broken);

  const bool several = broken.estimates.size() > 1;
  std::string values;
  for (const Estimate* estimate : broken.estimates)
    values += std::string(values.empty() ? "" : " and ") + utilities::ExactText(estimate->target()->value());
  const Estimate& first = *broken.estimates.front();
  LOG_FATAL() << first.parameters().location("lower_bound")
              << (several ? " and upper_bound" : estimates::BoundsOf(first)) << " of "
              << estimates::EstimatesOf(broken.estimates) << " let the search of minimiser " << label_ << " end with "
              << (several ? "them" : "it") << " at " << values << ", which " << (several ? "their" : "its")
              << " block refuses: " << broken.statement
              << ". A fit is not reported at values that a block refuses: bound "
              << (several ? "these estimates" : "the estimate") << " within values the block accepts";
}

void Minimiser::RefuseAPointThatMetARule(const estimates::BrokenRule& broken) const {
  // The map from the search's scale onto the bounds rounds: a point at the end of what a bound lets the search
  // reach can come out just beyond it. The estimate whose value lies beyond its bounds is where the point met the
  // rule, else the first the rule reads.
  const Estimate* at = broken.estimates.front();
  for (const Estimate* estimate : broken.estimates) {
    const base::Rule::Span span = estimate->ModelSpan();
    const double value = estimate->target()->value();
    if (value < span.lowest || value > span.highest) {
      at = estimate;
      break;
    }
  }
  const double value = at->target()->value();
  const base::Rule::Span span = at->ModelSpan();
  const char* keyword = "lower_bound";
  std::ostringstream where;
  where << " ended where " << at->parameter() << " is " << utilities::ExactText(value);
  for (const Estimate::ModelEnd& end : at->ModelEnds()) {
    const bool beyond =
        (end.value == span.highest && value > end.value) || (end.value == span.lowest && value < end.value);
    if (end.kind != Estimate::ModelEnd::kBound || !beyond) continue;
    keyword = end.keyword;
    where << ", just beyond its " << end.keyword << " (" << utilities::ExactText(end.bound);
    if (at->transformation()) where << " on the " << at->scale_name() << " scale, " << utilities::ExactText(end.value);
    where << "), where the map from the search's scale onto the bounds rounded it";
    break;
  }
  LOG_FATAL() << at->parameters().location(keyword) << ": the search of minimiser " << label_ << where.str()
              << ". The bounds keep to values that the block accepts, but the search's point met its rule at the "
              << "estimate of " << at->parameter() << ": " << broken.statement
              << ". A fit is not reported at values that a block refuses: keep the bounds a little further inside the "
                 "values the block accepts";
}

std::string Minimiser::HessianFault() const {
  // The rows of 0 belong to estimates the search does not move; the inversion gives them a variance of 1.
  std::vector<bool> moved(hessian_size_);
  for (unsigned i = 0; i < hessian_size_; ++i) moved[i] = !IsZeroRow(hessian_[i]);
  return minimisers::MinimumCheck::Fault(hessian_, moved);
}

void Minimiser::WarnOfApproximation() const {
  std::ostringstream text;
  text << "The Hessian of minimiser " << label_
       << " is its search's quasi-Newton approximation, not the curvature of the objective at the fit, which "
       << curvature_fault_;
  text << ": the covariance matrix made from the approximation is not that of a minimum, and the approximation "
          "need not hold the curvature in every direction";
  LOG_WARNING() << text.str();
}

void Minimiser::WarnOfLift(const std::string& fault) const {
  const minimisers::spectrum::Lift& lift = covariance_lift_;
  const bool one = lift.raised == 1;
  std::ostringstream text;
  text << "The Hessian of minimiser " << label_ << " at the fit "
       << (curvature_fault_.empty() ? "" : "(its search's approximation) ") << fault
       << ": on the scale where each estimate's own curvature is 1, " << lift.raised << " of its " << lift.size
       << " curvatures " << (one ? "is" : "are") << " at most " << minimisers::MinimumCheck::kFlatShare
       << " times the largest in size, " << lift.largest << " (the least is " << lift.least
       << "). Inverted as it is, it would give a covariance matrix with no Cholesky factor, or variances that send "
       << "every proposal along " << (one ? "that direction" : "those directions")
       << " far past the posterior; the covariance matrix is made from it with ";
  if (lift.raised < lift.size) {
    text << (one ? "that curvature" : "those curvatures") << " raised to the least of the others, " << lift.floor
         << ", the others as they are, so that along " << (one ? "it" : "them");
  } else {
    text << (one ? "that curvature" : "every curvature") << " raised to the largest in size, " << lift.floor
         << ", so that";
  }
  text << " the proposals' scale is that floor's, not the posterior's. Fit the model until its search converges at a "
          "minimum, and fix or give a prior to an estimate that neither the data nor its prior determine, for a "
          "covariance that is the posterior's in every direction";
  LOG_WARNING() << text.str();
}

std::vector<unsigned> Minimiser::DegenerateRows(const boost::numeric::ublas::matrix<double>& factored,
                                                const boost::numeric::ublas::permutation_matrix<std::size_t>& pivots) {
  // The factorisation swapped row i with row pivots(i) at step i; row_of[i] is the Hessian row that ended at i.
  const std::size_t n = factored.size1();
  std::vector<unsigned> row_of(n);
  for (std::size_t i = 0; i < n; ++i) row_of[i] = static_cast<unsigned>(i);
  for (std::size_t i = 0; i < n; ++i) std::swap(row_of[i], row_of[pivots(i)]);

  // A zero pivot at step i: that row is a combination of the rows its multipliers name.
  std::vector<bool> degenerate(n, false);
  for (std::size_t i = 0; i < n; ++i) {
    if (factored(i, i) != 0.0) continue;
    degenerate[row_of[i]] = true;
    for (std::size_t j = 0; j < i; ++j) {
      if (factored(i, j) != 0.0) degenerate[row_of[j]] = true;
    }
  }
  std::vector<unsigned> rows;
  for (std::size_t i = 0; i < n; ++i) {
    if (degenerate[i]) rows.push_back(static_cast<unsigned>(i));
  }
  return rows;
}

void Minimiser::WarnNotInvertible(const std::string& fault, const std::vector<unsigned>& rows) const {
  const std::vector<std::shared_ptr<Estimate>> enabled = estimates::Manager::Instance().GetEnabled();
  std::ostringstream names;
  for (std::size_t k = 0; k < rows.size(); ++k) {
    if (k > 0) names << ", ";
    // The rows follow the enabled estimates, unless some were switched off after the search.
    if (enabled.size() == hessian_size_)
      names << enabled[rows[k]]->parameter();
    else
      names << "row " << rows[k] + 1;
  }
  LOG_WARNING() << "The Hessian of minimiser " << label_ << " " << fault
                << ", so no covariance matrix has been built from it. The rows of these estimates are degenerate: "
                << names.str();
}

}  // namespace korvel
