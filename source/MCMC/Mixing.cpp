#include "MCMC/Mixing.h"

#include <cstdint>

namespace korvel {
namespace mcmc {
namespace {

// Compared in whole numbers, so that a rate on a boundary falls on the side the rule says: below a tenth is
// 10 x accepted < made, above four fifths is 5 x accepted > 4 x made.
Mixing JudgeStretch(const Proposals& stretch) {
  const std::uint64_t made = stretch.made;
  const std::uint64_t accepted = stretch.accepted;
  if (made == 0) return Mixing::kMixes;
  if (accepted == 0) return Mixing::kNoneAccepted;
  if (10 * accepted < made) return Mixing::kTooFewAccepted;
  if (5 * accepted > 4 * made) return Mixing::kTooManyAccepted;
  return Mixing::kMixes;
}

}  // namespace

MixingJudgement JudgeMixing(const Proposals& whole_chain, const Proposals* since_last_adaptation) {
  MixingJudgement judgement;
  judgement.mixing = JudgeStretch(whole_chain);
  if (judgement.mixing != Mixing::kMixes || since_last_adaptation == nullptr ||
      since_last_adaptation->made < kProposalsToJudge)
    return judgement;
  judgement.mixing = JudgeStretch(*since_last_adaptation);
  judgement.since_last_adaptation = judgement.mixing != Mixing::kMixes;
  return judgement;
}

}  // namespace mcmc
}  // namespace korvel
