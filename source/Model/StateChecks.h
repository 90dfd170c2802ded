// What the checks of the model's state find in a run: a process that would take a share of the fish above 1, and so
// leave a number at age below 0. Each check compares active values, so that a tape recorded in a run holds the
// comparison, and a point where it comes out the other way records a new tape, running the model and its checks
// there. Where a run's results stand (a basic run, the start of a search or a chain), a check that fails ends the
// run; at a point a search or a chain tries, while a Watch that tries lasts, the first failure is kept in its own
// words, the run goes on, and whoever tried the point refuses it.
#ifndef KORVEL_MODEL_STATECHECKS_H_
#define KORVEL_MODEL_STATECHECKS_H_

#include "Utilities/Types.h"

#include <string>

namespace korvel {

namespace base {
class Object;
}

namespace model {

class StateChecks {
 public:
  static StateChecks& Instance();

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

  // Whether value is more than limit, recorded as a comparison on a tape that is recording.
  static bool Exceeds(const adouble& value, double limit) { return value > limit; }

  // Whether a check that fails is to be kept rather than end the run.
  bool trying() const { return trying_; }
  // A check that failed while trying: its words, the first of the run kept.
  void Keep(const std::string& words);
  const std::string& failure() const { return failure_; }

  // The share a process takes at its largest in this run, noted by every check of a share, so that a fit can say
  // whether its best point stands at the limit of 1.
  void NoteShare(double share, const base::Object& process) {
    if (share > largest_share_) {
      largest_share_ = share;
      largest_share_process_ = &process;
    }
  }
  // The points refused since the last call, which forgets them.
  int TakeRefusedPoints();
  // The warning's words when the last run, at a fit's best point, took a share of the fish within kNearTheLimit of
  // 1 and the fit refused points beyond a limit: the fit may stand where the limit holds it. Empty otherwise.
  std::string LimitPressed(int refused_points) const;

  // A share this close to 1 presses against the limit.
  static constexpr double kNearTheLimit = 1e-3;

 private:
  StateChecks() = default;
  void BeginRun();

  bool trying_ = false;
  std::string failure_;
  int refused_points_ = 0;
  double largest_share_ = 0.0;
  const base::Object* largest_share_process_ = nullptr;
};

}  // namespace model
}  // namespace korvel

#endif  // KORVEL_MODEL_STATECHECKS_H_
