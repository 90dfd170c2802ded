// The values of estimates read from a file in the layout that the estimate_value report writes, for a run to start
// from: a line of estimate names, then one row of values per run.
#ifndef KORVEL_ESTIMATES_VALUEFILE_H_
#define KORVEL_ESTIMATES_VALUEFILE_H_

#include <cstddef>
#include <string>
#include <vector>

#include "Utilities/Logging/Logging.h"

namespace korvel {

class Estimate;

namespace estimates {

class ValueFile {
 public:
  // Reads the file and checks it against the enabled estimates, which must exist by then. The report's "[label]"
  // and "*end" lines and empty lines are passed over; the first other line names the estimates, each later one is
  // a row of their values on the model's scale. Every fault ends the run, naming the file and its line.
  void Load(const std::string& file_name);
  // Every estimate the file names takes its value from the row, counted from 0; the others keep theirs.
  void Apply(std::size_t row) const;
  // 0 until a file is loaded.
  std::size_t row_count() const { return rows_.size(); }
  // Names the row, counted from 0, as a warning about its run says it: "the estimate values at line 3 of file
  // fitted.out (-i)".
  std::string RowText(std::size_t row) const;

 private:
  // The helpers below carry out steps of Load and end the run for it (caller).
  // The enabled estimate of each name of the line of names, whose location is at.
  void TakeColumns(const std::vector<std::string>& names, const std::string& at,
                   const utilities::logging::Origin& caller);
  // The value a row gives the estimate, written word in the column of name; a value on a bound, rounded, is the
  // bound. Refuses one that is not a number, or outside the bounds or the target's range.
  static double ReadValue(const std::string& word, const std::string& name, const Estimate& estimate,
                          const std::string& at, const utilities::logging::Origin& caller);
  // Ends the run, at the row's location at, where the row's values break a rule between values of a block.
  void RefuseRowThatBreaksARule(const std::vector<double>& row, const std::vector<std::string>& words,
                                const std::vector<std::string>& names, const std::string& at,
                                const utilities::logging::Origin& caller) const;

  // The estimate of each column, in the order of the names.
  std::vector<Estimate*> columns_;
  std::vector<std::vector<double>> rows_;
  // The file's line of each row, and the file's name as -i gave it.
  std::vector<unsigned> row_lines_;
  std::string file_name_;
};

}  // namespace estimates
}  // namespace korvel

#endif  // KORVEL_ESTIMATES_VALUEFILE_H_
