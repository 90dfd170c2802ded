// Which catches the cap at u_max cut in the model's last run, by catch-driven process and year, as each process
// recorded while it ran. Two runs either side of a point where the objective has a kink tell whether a catch meets
// its cap there: a year whose catch is cut on one side and not on the other.
#ifndef KORVEL_PROCESSES_CATCHCAPS_H_
#define KORVEL_PROCESSES_CATCHCAPS_H_

#include <string>
#include <vector>

namespace korvel {
namespace processes {

class CatchEvent;

class CatchCaps {
 public:
  // A process whose catch meets its cap, and the years where it does, in order.
  struct Met {
    std::string process;
    std::vector<unsigned> years;
  };

  // What the last run of the model cut, for every catch-driven process.
  static CatchCaps OfLastRun();

  // Adds to met each year where this run and other differ, under its process, once.
  void AddDiffering(const CatchCaps& other, std::vector<Met>& met) const;

 private:
  struct Of {
    const CatchEvent* process;
    unsigned first_year;
    // By year - first_year, not 0 where the run cut the catch.
    std::vector<char> capped;
  };
  std::vector<Of> of_;
};

}  // namespace processes
}  // namespace korvel

#endif  // KORVEL_PROCESSES_CATCHCAPS_H_
