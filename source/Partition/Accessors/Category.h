// The numbers at age of one category, per year.
#ifndef KORVEL_PARTITION_ACCESSORS_CATEGORY_H_
#define KORVEL_PARTITION_ACCESSORS_CATEGORY_H_

#include "Utilities/Types.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace korvel {

class Model;

namespace partition {
namespace accessors {

class Category {
 public:
  explicit Category(const std::string& category_label);
  virtual ~Category() = default;

  // The partition's numbers at age for the model's current year; null in a year the category
  // does not exist in.
  std::vector<adouble>* numbers_at_age() const;

 private:
  std::shared_ptr<Model> model_;
  std::map<unsigned, std::vector<adouble>*> data_;
};

}  // namespace accessors
}  // namespace partition
}  // namespace korvel

#endif  // KORVEL_PARTITION_ACCESSORS_CATEGORY_H_
