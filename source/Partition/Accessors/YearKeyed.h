// What the year-keyed accessors share: one list per year, built once by the accessor, and the list of the
// model's current year, which every call answers for.
#ifndef KORVEL_PARTITION_ACCESSORS_YEARKEYED_H_
#define KORVEL_PARTITION_ACCESSORS_YEARKEYED_H_

#include <memory>

#include "Model/Model.h"
#include "Partition/Accessors/YearLists.h"

namespace korvel {
namespace partition {
namespace accessors {

template <typename List>
class YearKeyed {
 public:
  using iterator = typename List::iterator;

  virtual ~YearKeyed() = default;

  // For the model's current year; a year without a list answers with an empty one.
  iterator begin() { return data_[model_->current_year()].begin(); }
  iterator end() { return data_[model_->current_year()].end(); }
  unsigned size() { return static_cast<unsigned>(data_[model_->current_year()].size()); }

 protected:
  YearKeyed() : model_(Model::Instance()) {}

  std::shared_ptr<Model> model_;
  YearLists<List> data_;
};

}  // namespace accessors
}  // namespace partition
}  // namespace korvel

#endif  // KORVEL_PARTITION_ACCESSORS_YEARKEYED_H_
