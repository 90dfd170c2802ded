// The base of every minimiser: the search over the enabled estimates, the Hessian it leaves behind, and the
// covariance and correlation matrices made from that Hessian.
#ifndef KORVEL_MINIMISERS_MINIMISER_H_
#define KORVEL_MINIMISERS_MINIMISER_H_

#include <boost/numeric/ublas/lu.hpp>
#include <boost/numeric/ublas/matrix.hpp>
#include <string>
#include <vector>

#include "BaseClasses/Object.h"
#include "Minimisers/Spectrum.h"

namespace korvel {

class Estimate;
namespace estimates {
struct BrokenRule;
}

class Minimiser : public base::Object {
 public:
  // Rows of the Hessian, each as long as there are rows.
  using Hessian = std::vector<std::vector<double>>;

  // Binds the keywords every minimiser accepts: label, type, active and covariance.
  Minimiser();
  ~Minimiser() override = default;

  // Populates the parameters, then runs the type's own checks.
  void Validate();
  // Sizes the Hessian for the enabled estimates, every entry 0, then runs the type's own building.
  void Build();
  void Reset() { DoReset(); }

  // One complete search from the estimates' current values; leaves them at the result and fills the Hessian.
  virtual void Execute() = 0;
  // Ends the run when the search left the estimates at values that a rule between values of a block refuses
  // (x0 past x1, proportions that do not sum to 1): the model refuses such a point, so it is no fit.
  void RefuseAFitItsBlocksRefuse() const;
  // Inverts the Hessian into the covariance matrix and derives the correlation matrix from it, first warning where
  // the Hessian is not the curvature of the objective at the fit (see curvature_fault_). A Hessian that is not
  // positive definite beyond rounding is inverted with its curvatures that are not, on the scale where each
  // estimate's own is 1, raised to a floor (see covariance_lift), and says so. A Hessian that cannot be inverted is
  // warned about, naming the estimates of its degenerate rows, and leaves both matrices empty: the result is then
  // false.
  bool BuildCovarianceMatrix();
  // What the covariance matrix's making raised of the Hessian's curvatures (spectrum::LiftToFloor); none raised
  // where the Hessian was inverted as it is.
  const minimisers::spectrum::Lift& covariance_lift() const { return covariance_lift_; }
  // Whether the Hessian over the estimates the search moved (its rows that are not 0) is positive definite beyond
  // rounding, as the curvature of a minimum is; only then is the covariance matrix made from it one. HessianFault
  // says why it is not (see MinimumCheck::Fault), empty where it is.
  bool HessianPositiveDefinite() const { return HessianFault().empty(); }
  std::string HessianFault() const;

  // How the last fit ended: the words its trace ends with ("VUZ CONVERGENCE", "Max Evaluations", "Convergence
  // Unclear"), whether that was convergence at a minimum, how many searches it made and at how many of their ends
  // it took the curvature, and the estimates of a direction in which the objective is flat at its best point (the
  // first such the check found, largest weight first), and, at a fit, those that move the objective by at most 0.01
  // across their bounds. Empty words before any fit.
  struct Ending {
    bool converged = false;
    std::string words;
    int searches = 0;
    int hessian_checks = 0;
    std::vector<const Estimate*> flat_estimates;
    std::vector<const Estimate*> loose_estimates = {};
  };
  const Ending& ending() const { return ending_; }

  bool active() const { return active_; }
  void set_active(bool active) { active_ = active; }
  bool covariance() const { return covariance_; }
  // False until the minimiser has been built.
  bool hessian_allocated() const { return hessian_allocated_; }
  const Hessian& hessian() const { return hessian_; }
  unsigned hessian_size() const { return hessian_size_; }
  // Empty until BuildCovarianceMatrix.
  const boost::numeric::ublas::matrix<double>& covariance_matrix() const { return covariance_matrix_; }
  const boost::numeric::ublas::matrix<double>& correlation_matrix() const { return correlation_matrix_; }

 protected:
  virtual void DoValidate() = 0;
  virtual void DoBuild() = 0;
  virtual void DoReset() = 0;

  // The Hessian rows that a zero pivot of the factorisation shows to depend on each other.
  static std::vector<unsigned> DegenerateRows(const boost::numeric::ublas::matrix<double>& factored,
                                              const boost::numeric::ublas::permutation_matrix<std::size_t>& pivots);
  void WarnNotInvertible(const std::string& fault, const std::vector<unsigned>& rows) const;
  // Warns that the Hessian is the search's approximation, and why the curvature at the fit is not.
  void WarnOfApproximation() const;
  // Warns that the covariance matrix is made from the Hessian with covariance_lift_'s curvatures raised, and why.
  void WarnOfLift(const std::string& fault) const;
  // Ends the run on a rule that the search's point broke where every value within the bounds keeps it: the point
  // met the rule, through the rounding of the map onto the bounds, at the estimate it names.
  void RefuseAPointThatMetARule(const estimates::BrokenRule& broken) const;

  bool active_ = false;
  // Written by the search, in estimate units.
  Hessian hessian_;
  bool hessian_allocated_ = false;
  unsigned hessian_size_ = 0;
  // Accepted and stored; the covariance matrix is built whenever the MCMC run asks for it.
  bool covariance_ = true;
  // Set by every search: where the Hessian is the search's quasi-Newton approximation and not the curvature of the
  // objective at the fit (by automatic differentiation, wherever that is positive definite), why the curvature would
  // not do (MinimumCheck::Fault, or "was not taken"); empty where the Hessian is the curvature.
  std::string curvature_fault_;
  // Set by every search.
  Ending ending_;
  minimisers::spectrum::Lift covariance_lift_;
  boost::numeric::ublas::matrix<double> covariance_matrix_;
  boost::numeric::ublas::matrix<double> correlation_matrix_;
};

}  // namespace korvel

#endif  // KORVEL_MINIMISERS_MINIMISER_H_
