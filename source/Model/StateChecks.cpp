/*
 * Keeps one process-wide record of the state checks: a run counter, whether a failed check is
 * tried rather than fatal, the first failure of the current run, and a count of refused points for
 * each limit. A Watch starts each run by clearing the failure and advancing the counter, and on
 * leaving its scope puts back the trying flag it found, so watches can nest. A Limit refuses
 * through Refuse, which keeps the failure and throws Refused while trying, and records its largest
 * value of the run through Note. TakeLimitWarnings turns the kept counts into one warning per
 * limit, then forgets them.
 */
#include "Model/StateChecks.h"

#include <sstream>

#include "BaseClasses/Object.h"
#include "Utilities/To.h"

namespace korvel {
namespace model {

namespace {

// Gives "1 point" but "0 points" and "3 points".
std::string Points(int points) { return std::to_string(points) + (points == 1 ? " point" : " points"); }

}  // namespace

// A function-local static, so the one instance is built on first call and shared by every Watch
// and Limit.
StateChecks& StateChecks::Instance() {
  static StateChecks checks;
  return checks;
}

// The initialiser reads trying_ before the body changes it, so the flag saved is the enclosing
// watch's (false when there is none).
StateChecks::Watch::Watch(bool trying) : was_trying_(Instance().trying_) {
  StateChecks& checks = Instance();
  checks.BeginRun();
  checks.trying_ = trying;
}

StateChecks::Watch::~Watch() { Instance().trying_ = was_trying_; }

// Reads the shared failure_, which any Watch begun inside this one clears, so after a nested watch
// it reports the nested run.
bool StateChecks::Watch::Failed() const { return !Instance().failure_.empty(); }

void StateChecks::Limit::Refuse(const utilities::logging::Origin& origin, const std::string& where,
                                const std::string& words) const {
  StateChecks& checks = Instance();
  // Only while trying does control go on to keep the words and throw.
  if (!checks.trying()) LOG_FATAL_FOR(origin) << where << ": " << words;
  checks.Keep(*this, where, words);
  // Unwinding to where the model's run begins keeps the rest of the run from computing with the
  // refused state.
  throw Refused();
}

// The first note of a run replaces what an earlier run left; later notes in the same run keep the
// largest. Example: in run 5, notes of 0.8, 1.2 and 0.9 leave 1.2. A NaN is taken only as the
// first note of a run, since NaN > noted_ is false.
void StateChecks::Limit::Note(double value) {
  const unsigned long run = Instance().run_;
  if (noted_in_run_ == run && !(value > noted_)) return;
  noted_ = value;
  noted_in_run_ = run;
}

// A limit never noted keeps noted_in_run_ at 0 while run_ starts at 1, so this is false for it.
bool StateChecks::Limit::NotedInLastRun() const { return noted_in_run_ == Instance().run_; }

void StateChecks::BeginRun() {
  failure_.clear();
  ++run_;
}

// Limits are matched by address, so two limits of the same owner and kind are counted apart.
void StateChecks::Keep(const Limit& limit, const std::string& where, const std::string& words) {
  // The run stops at its first refusal, so each refused point is counted once, against the limit that refused it.
  if (!failure_.empty()) return;
  failure_ = where + ": " + words;
  for (Refusals& refusals : refusals_) {
    if (refusals.limit != &limit) continue;
    ++refusals.points;
    return;
  }
  // The words that locate the limit in its warning are those of its first refused point.
  refusals_.push_back({&limit, where, 1});
}

// Warnings come in the order of each limit's first refusal, the order of refusals_.
std::vector<std::string> StateChecks::TakeLimitWarnings() {
  std::vector<std::string> warnings;
  for (const Refusals& refusals : refusals_) warnings.push_back(Warning(refusals));
  refusals_.clear();
  return warnings;
}

// The noted value is that of the last run watched, so the best point must be run again before the
// warnings are taken.
std::string StateChecks::Warning(const Refusals& refusals) {
  const Limit& limit = *refusals.limit;
  const bool noted = limit.NotedInLastRun();
  const double value = limit.noted();
  std::ostringstream words;
  words << refusals.where << ": ";
  if (limit.kind() == Limit::Kind::kQAboveZero) {
    words << "the search refused " << Points(refusals.points) << " at which q of the catchability "
          << limit.owner().label()
          << " was not above 0, where every expected index of the observations that use it would be 0 or below";
    if (noted) words << "; at the fit's best point q is " << utilities::ExactText(value);
    words << ". A lower bound above 0 on the estimate that moves q keeps the search from such points";
    return words.str();
  }
  // The threshold is 0.999: a noted share of 0.9995 gets the at-the-limit warning, while 0.99 gets
  // the plain count below.
  if (noted && value > 1.0 - kNearTheLimit) {
    words << "at the fit's best point the largest share of the fish the process takes is "
          << utilities::ExactText(value)
          << ", at the limit of 1 beyond which it would take more fish than there are, and the search refused "
          << Points(refusals.points)
          << " beyond that limit: the fit stands where the limit holds it, which need not be a minimum of the "
             "objective. Bound the estimates that move the share (or fix them) so that it stays at most 1";
    return words.str();
  }
  words << "the search refused " << Points(refusals.points)
        << " at which the process would take a share of the fish above 1, more fish than there are";
  if (noted) words << "; at the fit's best point its largest share is " << utilities::ExactText(value);
  return words.str();
}

}  // namespace model
}  // namespace korvel
