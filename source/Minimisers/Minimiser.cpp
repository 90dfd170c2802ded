#include "Minimisers/Minimiser.h"

#include <boost/numeric/ublas/lu.hpp>
#include <cmath>

#include "Estimates/Manager.h"
#include "Utilities/Logging/Logging.h"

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
  parameters_.Bind<std::string>("label", &label_, "Label");
  parameters_.Bind<std::string>("type", &type_, "Type of minimiser to use");
  parameters_.Bind<bool>("active", &active_, "True if this minimiser is active", false);
  parameters_.Bind<bool>("covariance", &covariance_, "True if a covariance matrix should be created", true);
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

void Minimiser::BuildCovarianceMatrix() {
  if (!hessian_allocated_)
    LOG_CODE_ERROR() << "Cannot build the covariance matrix as the hessian has not been allocated";

  const unsigned n = hessian_size_;
  ublas::matrix<double> hessian(n, n);
  for (unsigned i = 0; i < n; ++i) {
    for (unsigned j = 0; j < n; ++j) hessian(i, j) = hessian_[i][j];
    // Only the diagonal entry changes, so the inversion can go ahead; the rest of the row stays as it was.
    if (IsZeroRow(hessian_[i])) hessian(i, i) = 1.0;
  }

  ublas::permutation_matrix<std::size_t> pivots(n);
  // A zero pivot is only reported, not stopped at; the substitution would divide by it and fill the covariance
  // matrix with infinities and NaNs that the MCMC would then draw from.
  bool singular = ublas::lu_factorize(hessian, pivots) != 0;
  for (unsigned i = 0; i < n; ++i) singular = singular || !std::isfinite(hessian(i, i));
  if (singular)
    LOG_FATAL() << "The covariance matrix cannot be built because the Hessian at the minimum cannot be inverted (it "
                   "is singular or not finite). Check that every enabled estimate influences the objective function";
  covariance_matrix_ = ublas::identity_matrix<double>(n);
  ublas::lu_substitute(hessian, pivots, covariance_matrix_);

  correlation_matrix_ = covariance_matrix_;
  for (unsigned i = 0; i < n; ++i) {
    const double scale = std::sqrt(correlation_matrix_(i, i));
    for (unsigned j = 0; j < n; ++j) {
      correlation_matrix_(i, j) /= scale;
      correlation_matrix_(j, i) /= scale;
    }
  }
}

}  // namespace korvel
