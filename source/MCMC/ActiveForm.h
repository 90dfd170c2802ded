// A plain number written in the form the automatic-differentiation library writes an active one, the value then
// "(a)": the form the chain report has always given the sampler's numbers.
#ifndef KORVEL_MCMC_ACTIVEFORM_H_
#define KORVEL_MCMC_ACTIVEFORM_H_

#include <ostream>

namespace korvel {
namespace mcmc {

struct ActiveForm {
  double value;
};

inline std::ostream& operator<<(std::ostream& out, ActiveForm number) { return out << number.value << "(a)"; }

}  // namespace mcmc
}  // namespace korvel

#endif  // KORVEL_MCMC_ACTIVEFORM_H_
