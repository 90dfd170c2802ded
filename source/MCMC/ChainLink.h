// One stored point of the MCMC chain: where the chain stood after a proposal (the proposal itself when accepted,
// else the point it stayed at), its scores and the sampler's state at that moment.
#ifndef KORVEL_MCMC_CHAINLINK_H_
#define KORVEL_MCMC_CHAINLINK_H_

#include "Utilities/Types.h"

#include <vector>

namespace korvel {
namespace mcmc {

struct ChainLink {
  // The count of proposals when the link was stored; 0 for the starting point.
  unsigned iteration_ = 0;
  adouble score_ = 0.0;
  adouble likelihood_ = 0.0;
  adouble prior_ = 0.0;
  adouble penalty_ = 0.0;
  adouble additional_priors_ = 0.0;
  adouble acceptance_rate_since_adapt_ = 0.0;
  adouble acceptance_rate_ = 0.0;
  adouble step_size_ = 0.0;
  // The model's own value of each enabled estimate (untransformed), in the estimates manager's order.
  std::vector<adouble> values_;
};

}  // namespace mcmc
}  // namespace korvel

#endif  // KORVEL_MCMC_CHAINLINK_H_
