#include "Reports/Children/MCMCChain.h"

#include <cstddef>
#include <vector>

#include "MCMC/MCMC.h"

namespace korvel {
namespace reports {

MCMCChain::MCMCChain() {
  run_mode_ = RunMode::kMCMC;
  model_state_ = State::kFinalise;
  // The text closes with its own end line.
  skip_end_tag_ = true;
}

void MCMCChain::DoExecute() {
  cache_ << "[" << label_ << "]\n";
  const std::vector<mcmc::ChainLink>& chain = MCMC::Instance()->chain();
  // The first column is the link's position in the chain, not the jump count it was stored at.
  for (std::size_t position = 0; position < chain.size(); ++position) {
    const mcmc::ChainLink& link = chain[position];
    cache_ << position << ": " << link.score_ << ": ";
    for (const adouble& value : link.values_) cache_ << value << " ";
    cache_ << "\n";
  }
  cache_ << "*end\n\n";
  ready_for_writing_ = true;
}

}  // namespace reports
}  // namespace korvel
