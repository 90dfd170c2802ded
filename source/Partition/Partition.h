// The numbers at age of every category: the population state that the processes change in place.
#ifndef KORVEL_PARTITION_PARTITION_H_
#define KORVEL_PARTITION_PARTITION_H_

#include <cstddef>
#include <map>
#include <string>

#include "Partition/Category.h"

namespace korvel {

class Categories;

class Partition {
 public:
  static Partition& Instance();
  virtual ~Partition() = default;
  Partition(const Partition&) = delete;
  Partition& operator=(const Partition&) = delete;

  // Nothing to check: the categories validated the ages and years already.
  void Validate() {}
  // One zeroed record per category, each with its age size. A partition too large for the memory the run can have
  // ends the run at the categories' names, with what it would take.
  void Build();
  // Every number at age back to zero; records, years and age sizes stay.
  void Reset();
  // The record itself; accessors keep its address for the rest of the run.
  partition::Category& category(const std::string& category_name);
  // Every record, in category-name order.
  const std::map<std::string, partition::Category>& categories() const { return partition_; }
  // Writes the whole partition to standard output.
  void Debug() const;
  // Ends a run that ran out of memory, wherever it did, with what it was doing, what it had taken and may have, and
  // what the partition's numbers take.
  static void RefuseOutOfMemory();

 private:
  Partition() = default;
  // What the run was doing when it ran out of memory, what it had and may have, and what the partition takes.
  static std::string OutOfMemoryText();
  // The records, counting them into built as they are made.
  void BuildRecords(std::size_t& built);
  // Ends the run on a partition that ran out of memory after built records had taken that many bytes.
  void RefuseTooLarge(const Categories& categories, std::size_t built, std::size_t taken);

  // A node-based map, so that records keep their addresses.
  std::map<std::string, partition::Category> partition_;
};

}  // namespace korvel

#endif  // KORVEL_PARTITION_PARTITION_H_
