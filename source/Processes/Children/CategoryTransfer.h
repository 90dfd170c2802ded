// What the two maturation processes share: "from" and "to" categories paired by position, one selectivity per
// "from" category, their checks and resolution, and the walk that moves an amount at each age from one category
// of a pair to the other.
#ifndef KORVEL_PROCESSES_CHILDREN_CATEGORYTRANSFER_H_
#define KORVEL_PROCESSES_CHILDREN_CATEGORYTRANSFER_H_

#include "Utilities/Types.h"

#include <memory>
#include <string>
#include <vector>

#include "Partition/Accessors/Categories.h"
#include "Processes/Process.h"

namespace korvel {

class Selectivity;

namespace processes {

class CategoryTransfer : public Process {
 public:
  ~CategoryTransfer() override = default;

 protected:
  CategoryTransfer() = default;

  // A single selectivity label serves every "from" category.
  void RepeatSingleSelectivity();
  // Every "from" and every "to" label names a category.
  void CheckCategoriesExist();
  void CheckSameCount();
  // No pair of a "from" and a "to" category stands twice: its fish would move twice over.
  void CheckEachPairOnce();
  // The categories of each pair have the same ages.
  void CheckSameAgeRanges();
  void DoBuild() override;

  // For each pair b of the current year and each age position i, at that age: amount(b, i, age, from number,
  // moved) writes the amount into moved, which is taken from the "from" category and added to the "to" category.
  // moved is a value the process keeps: the library records no temporary for an operation on a value that already
  // exists, and every temporary costs it more than an operation does.
  template <typename Amount>
  void Transfer(Amount amount) {
    partition::accessors::Categories::iterator from = from_partition_.begin();
    partition::accessors::Categories::iterator from_end = from_partition_.end();
    partition::accessors::Categories::iterator to = to_partition_.begin();
    partition::accessors::Categories::iterator to_end = to_partition_.end();
    for (std::size_t b = 0; from != from_end && to != to_end; ++from, ++to, ++b) {
      std::vector<adouble>& from_numbers = (*from)->data_;
      std::vector<adouble>& to_numbers = (*to)->data_;
      unsigned age = (*from)->min_age_;
      for (std::size_t i = 0; i < from_numbers.size(); ++i, ++age) {
        amount(b, i, age, from_numbers[i], moved_);
        from_numbers[i] -= moved_;
        to_numbers[i] += moved_;
      }
    }
  }

  std::vector<std::string> from_;
  std::vector<std::string> to_;
  std::vector<std::string> selectivity_labels_;
  partition::accessors::Categories from_partition_;
  partition::accessors::Categories to_partition_;
  std::vector<std::shared_ptr<Selectivity>> selectivities_;

 private:
  adouble moved_;
};

}  // namespace processes
}  // namespace korvel

#endif  // KORVEL_PROCESSES_CHILDREN_CATEGORYTRANSFER_H_
