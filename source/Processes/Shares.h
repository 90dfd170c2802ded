// The share of the fish at each age of a category that a process takes from it: a rate of 0 or more (a maturation's
// proportion, a catch's exploitation rate) times a selectivity at the age, so that the largest share is at the age
// the selectivity is largest. A share above 1 takes more fish than there are and leaves a number at age below 0.
// The checks read values only, so that they record nothing on a tape, and one that fails ends the run, so that no
// tape is kept past it.
#ifndef KORVEL_PROCESSES_SHARES_H_
#define KORVEL_PROCESSES_SHARES_H_

#include <string>

#include "Partition/Category.h"

namespace korvel {

class Process;
class Selectivity;

namespace processes {

// The largest value of a selectivity over the ages of a category, and the first of its ages with that value.
struct MostSelected {
  unsigned age = 0;
  double value = 0.0;
};
// Read from the selectivity's values as they stand; they change only when the selectivity is reset or refreshed.
MostSelected MostSelectedAge(Selectivity& selectivity, const partition::Category& record);

// rate_name names the rate in a message ("proportion"); most is the selectivity's over the record's ages.
class Shares {
 public:
  Shares(const char* rate_name, double rate, const Selectivity& selectivity, const partition::Category& record,
         const MostSelected& most)
      : rate_name_(rate_name), rate_(rate), selectivity_(selectivity), record_(record), most_(most) {}

  // Whether the largest share, rate x the largest value of the selectivity, is more than 1.
  bool AboveOne() const { return rate_ * most_.value > 1.0; }
  // "the share 3 of the fish at age 30 of the category immature (proportion 1 x 3, the selectivity maturity at that
  // age) is more than 1: ...": what a message says of the largest share.
  std::string Words() const;
  // Ends the run, at the process and where the model stands in its run, when the largest share is more than 1.
  void RefuseAboveOne(const Process& process) const {
    if (AboveOne()) Refuse(process);
  }

 private:
  void Refuse(const Process& process) const;

  const char* rate_name_;
  double rate_;
  const Selectivity& selectivity_;
  const partition::Category& record_;
  MostSelected most_;
};

}  // namespace processes
}  // namespace korvel

#endif  // KORVEL_PROCESSES_SHARES_H_
