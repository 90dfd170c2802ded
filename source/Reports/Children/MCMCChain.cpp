#include "Reports/Children/MCMCChain.h"

#include "MCMC/ActiveForm.h"

namespace korvel {
namespace reports {

MCMCChain::MCMCChain() {
  run_mode_ = RunMode::kMCMC;
  model_state_ = State::kFinalise;
  // The text closes with its own end line.
  skip_end_tag_ = true;
}

void MCMCChain::WriteLink(unsigned position, const mcmc::ChainLink& link) {
  RunLocked([&] {
    WriteHeaderOnce();
    // The first column is the link's position in the chain, not the proposal count it was kept at.
    cache_ << position << ": " << mcmc::ActiveForm{link.score_} << ": ";
    for (double value : link.values_) cache_ << mcmc::ActiveForm{value} << " ";
    cache_ << "\n";
    more_text_follows_ = true;
    ready_for_writing_ = true;
  });
}

void MCMCChain::DoExecute() {
  WriteHeaderOnce();
  cache_ << "*end\n\n";
  more_text_follows_ = false;
  ready_for_writing_ = true;
}

void MCMCChain::WriteHeaderOnce() {
  if (header_written_) return;
  cache_ << "[" << label_ << "]\n";
  header_written_ = true;
}

}  // namespace reports
}  // namespace korvel
