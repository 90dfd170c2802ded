// The judgement of a chain's mixing on its proposals: each boundary of the rule, from both sides.
#include <gtest/gtest.h>

#include <vector>

#include "MCMC/Mixing.h"

namespace korvel {
namespace {

using mcmc::Mixing;

TEST(MixingTest, TheAcceptanceRateOfTheProposalsDecides) {
  struct Case {
    const char* name;
    mcmc::Proposals whole_chain;
    bool adapted;
    mcmc::Proposals since_last_adaptation;
    Mixing mixing;
    bool since;
  };
  const std::vector<Case> cases = {
      {"none accepted", {1000, 0}, false, {}, Mixing::kNoneAccepted, false},
      {"none of a single proposal", {1, 0}, false, {}, Mixing::kNoneAccepted, false},
      {"just below a tenth", {1000, 99}, false, {}, Mixing::kTooFewAccepted, false},
      {"a tenth", {1000, 100}, false, {}, Mixing::kMixes, false},
      {"a quarter", {1000, 250}, false, {}, Mixing::kMixes, false},
      {"four fifths", {1000, 800}, false, {}, Mixing::kMixes, false},
      {"just above four fifths", {1000, 801}, false, {}, Mixing::kTooManyAccepted, false},
      {"every proposal", {3, 3}, false, {}, Mixing::kTooManyAccepted, false},
      // The whole chain is judged first, whatever the stretch since the last adaptation holds.
      {"the whole chain fails first", {1000, 50}, true, {500, 450}, Mixing::kTooFewAccepted, false},
      {"mixes since the last adaptation too", {1000, 500}, true, {500, 250}, Mixing::kMixes, false},
      {"just above four fifths since", {1000, 600}, true, {100, 81}, Mixing::kTooManyAccepted, true},
      {"four fifths since", {1000, 600}, true, {100, 80}, Mixing::kMixes, false},
      {"just below a tenth since", {1000, 300}, true, {100, 9}, Mixing::kTooFewAccepted, true},
      {"a tenth since", {1000, 300}, true, {100, 10}, Mixing::kMixes, false},
      {"none accepted since", {1000, 300}, true, {200, 0}, Mixing::kNoneAccepted, true},
      // Fewer proposals since the last adaptation than it takes to measure a rate are not judged on their own.
      {"too few proposals since to judge", {1000, 600}, true, {99, 99}, Mixing::kMixes, false},
      // Without an adaptation the stretch since the last one is the whole chain, judged already.
      {"never adapted", {1000, 600}, false, {100, 100}, Mixing::kMixes, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const mcmc::MixingJudgement judgement =
        mcmc::JudgeMixing(c.whole_chain, c.adapted ? &c.since_last_adaptation : nullptr);
    EXPECT_EQ(c.mixing, judgement.mixing);
    EXPECT_EQ(c.since, judgement.since_last_adaptation);
  }
}

}  // namespace
}  // namespace korvel
