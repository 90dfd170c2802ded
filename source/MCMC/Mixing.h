// Whether a random-walk chain's acceptance rate lets it mix: judged on its proposals alone, so that how many of
// them it keeps as links plays no part.
#ifndef KORVEL_MCMC_MIXING_H_
#define KORVEL_MCMC_MIXING_H_

namespace korvel {
namespace mcmc {

// A stretch of the chain: the proposals it made and how many of them it accepted.
struct Proposals {
  unsigned made = 0;
  unsigned accepted = 0;
};

enum class Mixing {
  kMixes,
  // Accepted none of its proposals: every link is the start.
  kNoneAccepted,
  // Accepted fewer than a tenth: its proposals are too large, and most steps repeat the point before them.
  kTooFewAccepted,
  // Accepted more than four fifths: its steps are so small that it crawls and cannot have explored the posterior.
  kTooManyAccepted,
};

struct MixingJudgement {
  Mixing mixing = Mixing::kMixes;
  // True when the stretch since the last adaptation of the step size is what fails, not the whole chain.
  bool since_last_adaptation = false;
};

// A random walk mixes best at an acceptance rate of about 0.23 (many estimates) to 0.44 (one): well within a tenth
// and four fifths. The whole chain is judged first; when it passes and the step size adapted, the proposals since
// the last adaptation are judged too, since they show what the step size the chain ended with does (an adaptation
// on the rate of a few proposals can shrink the step a hundredfold), as long as they are enough to measure a rate.
MixingJudgement JudgeMixing(const Proposals& whole_chain, const Proposals* since_last_adaptation);

// The fewest proposals since the last adaptation that are judged on their own.
constexpr unsigned kProposalsToJudge = 100;

}  // namespace mcmc
}  // namespace korvel

#endif  // KORVEL_MCMC_MIXING_H_
