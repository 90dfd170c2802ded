// What the checks of the model's state find in a run: a process that would take a share of the fish above 1, and so
// leave a number at age below 0, or a catchability's q of 0 or below. Each check compares active values, so that a
// tape recorded in a run holds the comparison, and a point where it comes out the other way records a new tape,
// running the model and its checks there. Where a run's results stand (a basic run, the start of a search or a
// chain), a check that fails ends the run; at a point a search or a chain tries, while a Watch that tries lasts, the
// failure is kept in its own words, the model's run stops there (Refused), and whoever tried the point refuses it.
#ifndef KORVEL_MODEL_STATECHECKS_H_
#define KORVEL_MODEL_STATECHECKS_H_

#include "Utilities/Types.h"

#include <string>
#include <vector>

#include "Utilities/Logging/Logging.h"

namespace korvel {

namespace base {
class Object;
}

namespace model {

class StateChecks {
 public:
  static StateChecks& Instance();

  // Thrown by a limit that refuses the state at a point a search or a chain tries, and caught where the model's run
  // begins: no later process, observation or likelihood sees numbers the model cannot hold.
  struct Refused {};

  // Watches one run of the model: what it finds is what its checks found since it began. With trying set, a check
  // that fails is kept in place of ending the run.
  class Watch {
   public:
    explicit Watch(bool trying);
    ~Watch();
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;
    // Whether a check failed in the run watched.
    bool Failed() const;

   private:
    bool was_trying_;
  };

  // One limit of the model's state that a block holds in every run: a process's shares of the fish at most 1, a
  // catchability's q above 0. Every check refuses a state through its limit, in one way, and each limit counts the
  // points refused beyond it on its own, so that a fit's warning names the limit that refused them.
  class Limit {
   public:
    enum class Kind { kShareAtMostOne, kQAboveZero };
    Limit(const base::Object& owner, Kind kind) : owner_(owner), kind_(kind) {}

    // Where the run's results stand, ends the run with where, ": " and words, the origin naming the check; at a
    // point a search or a chain tries, keeps them as the point's refusal, counts the point against this limit, and
    // stops the model's run (Refused).
    void Refuse(const utilities::logging::Origin& origin, const std::string& where, const std::string& words) const;
    // Notes where this run stands against the limit, from the values alone: the largest share the process takes in
    // the run, or q. A fit's warning reads the note of its best point's run.
    void Note(double value);

    const base::Object& owner() const { return owner_; }
    Kind kind() const { return kind_; }
    // The value noted in the last run watched, and whether one was noted there.
    double noted() const { return noted_; }
    bool NotedInLastRun() const;

   private:
    const base::Object& owner_;
    const Kind kind_;
    double noted_ = 0.0;
    unsigned long noted_in_run_ = 0;
  };

  // Whether value is more than limit, recorded as a comparison on a tape that is recording.
  static bool Exceeds(const adouble& value, double limit) { return value > limit; }

  // Whether a check that fails is to be kept rather than end the run.
  bool trying() const { return trying_; }
  // A check that failed while trying: its words, the first of the run kept.
  const std::string& failure() const { return failure_; }

  // Forgets the points refused so far: a fit counts its own.
  void ForgetRefusedPoints() { refusals_.clear(); }
  // One warning for each limit beyond which points were refused since the points were last forgotten, in the order
  // of their first refusals, read where the last run stands at the fit's best point; the points are forgotten.
  std::vector<std::string> TakeLimitWarnings();

  // A share this close to 1 presses against the limit.
  static constexpr double kNearTheLimit = 1e-3;

 private:
  // The points refused beyond one limit, and the words that locate the limit.
  struct Refusals {
    const Limit* limit;
    std::string where;
    int points;
  };

  StateChecks() = default;
  void BeginRun();
  void Keep(const Limit& limit, const std::string& where, const std::string& words);
  static std::string Warning(const Refusals& refusals);

  bool trying_ = false;
  std::string failure_;
  // Counted from 1, so that a limit noted in no run watched has a run of its own, 0.
  unsigned long run_ = 1;
  std::vector<Refusals> refusals_;
};

}  // namespace model
}  // namespace korvel

#endif  // KORVEL_MODEL_STATECHECKS_H_
