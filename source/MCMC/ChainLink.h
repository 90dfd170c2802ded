// One kept point of the MCMC chain: where the chain stood after a proposal (the proposal itself when accepted,
// else the point it stayed at), its scores and the sampler's state at that moment. Plain numbers: nothing
// differentiates them.
#ifndef KORVEL_MCMC_CHAINLINK_H_
#define KORVEL_MCMC_CHAINLINK_H_

#include <vector>

namespace korvel {
namespace mcmc {

struct ChainLink {
  // The count of proposals when the link was stored; 0 for the starting point.
  unsigned iteration_ = 0;
  double score_ = 0.0;
  double likelihood_ = 0.0;
  double prior_ = 0.0;
  double penalty_ = 0.0;
  double additional_priors_ = 0.0;
  double acceptance_rate_since_adapt_ = 0.0;
  double acceptance_rate_ = 0.0;
  double step_size_ = 0.0;
  // The model's own value of each enabled estimate (untransformed), in the estimates manager's order.
  std::vector<double> values_;
};

}  // namespace mcmc
}  // namespace korvel

#endif  // KORVEL_MCMC_CHAINLINK_H_
