// The share of the fish at each age of a category that a process takes from it: a rate of 0 or more (a maturation's
// proportion, a catch's exploitation rate) times a selectivity at the age, so that the largest share is at the age
// the selectivity is largest. A share above 1 takes more fish than there are and leaves a number at age below 0.
// The check compares the active share with 1, so that a tape kept from the run holds the comparison and is recorded
// again, the model running, wherever it comes out the other way; one that fails refuses the state through the
// process's limit (model::StateChecks::Limit): it ends the run, or, at a point a search or a chain tries, refuses the
// point.
#ifndef KORVEL_PROCESSES_SHARES_H_
#define KORVEL_PROCESSES_SHARES_H_

#include "Utilities/Types.h"

#include <string>

#include "Model/StateChecks.h"
#include "Partition/Category.h"

namespace korvel {

class Selectivity;

namespace processes {

// The largest value of a selectivity over the ages of a category, and the first of its ages with that value. The
// largest is recorded on a tape as the maximum of the values, so that it is right at every point the tape serves,
// wherever the largest value then lies.
struct MostSelected {
  unsigned age = 0;
  double value = 0.0;
  adouble largest = 0.0;
};
// Found from the selectivity's values as they stand; they change only when the selectivity is reset or refreshed.
MostSelected MostSelectedAge(Selectivity& selectivity, const partition::Category& record);

// rate_name names the rate in a message ("proportion"); most is the selectivity's over the record's ages. The rate
// and most are read where they stand, and must outlive the shares.
class Shares {
 public:
  Shares(const char* rate_name, const adouble& rate, const Selectivity& selectivity, const partition::Category& record,
         const MostSelected& most)
      : rate_name_(rate_name), rate_(rate), selectivity_(selectivity), record_(record), most_(most) {}

  // Whether the largest share, rate x the largest value of the selectivity, is more than 1: a comparison that a tape
  // recording the run records.
  bool AboveOne() const;
  // "the share 3 of the fish at age 30 of the category immature (proportion 1 x 3, the selectivity maturity at that
  // age) is more than 1: ...": what a message says of the largest share.
  std::string Words() const;
  // Refuses the state through limit, the process's, at the process and where the model stands in its run, when the
  // largest share is more than 1; notes the largest share either way.
  void RefuseAboveOne(model::StateChecks::Limit& limit) const;
  // Notes the largest share, from the values alone, where no comparison is needed: a fit's warning reads it.
  void Note(model::StateChecks::Limit& limit) const;

  const char* rate_name_;
  const adouble& rate_;
  const Selectivity& selectivity_;
  const partition::Category& record_;
  const MostSelected& most_;
};

}  // namespace processes
}  // namespace korvel

#endif  // KORVEL_PROCESSES_SHARES_H_
