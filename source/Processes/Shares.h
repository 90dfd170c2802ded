// The share of the fish at each age of a category that a process takes from it: a rate (a maturation's proportion,
// a catch's exploitation rate) times a selectivity at the age. A share above 1 takes more fish than there are and
// leaves a number at age below 0. The checks read values only, so that they record nothing on a tape, and one that
// fails ends the run, so that no tape is kept past it.
#ifndef KORVEL_PROCESSES_SHARES_H_
#define KORVEL_PROCESSES_SHARES_H_

#include <string>

#include "Partition/Category.h"

namespace korvel {

class Process;
class Selectivity;

namespace processes {

// The first age of a category at which rate x the selectivity is more than 1.
struct ShareAboveOne {
  bool found = false;
  unsigned age = 0;
  double selectivity = 0.0;
  double share = 0.0;
};

// rate_name names the rate in a message ("proportion").
class Shares {
 public:
  Shares(const char* rate_name, double rate, Selectivity& selectivity, const partition::Category& record);

  // The first age of the record, from its minimum age up, whose share is more than 1.
  ShareAboveOne FindAboveOne() const;
  // "the share 3 of the fish at age 30 of the category immature (proportion 1 x 3, the selectivity maturity at that
  // age) is more than 1: ...": what a message says of the share found.
  std::string Words(const ShareAboveOne& found) const;
  // Ends the run, at the process and where the model stands in its run, when a share is more than 1.
  void RefuseAboveOne(const Process& process) const;

 private:
  const char* rate_name_;
  double rate_;
  Selectivity& selectivity_;
  const partition::Category& record_;
};

}  // namespace processes
}  // namespace korvel

#endif  // KORVEL_PROCESSES_SHARES_H_
