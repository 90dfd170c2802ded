// What every family's factory is made of: a table of sub-type keywords, each with the concrete kind it makes, and
// the look-up that makes the kind a block's type line names and hands it to the family's manager.
#ifndef KORVEL_BASECLASSES_FACTORY_H_
#define KORVEL_BASECLASSES_FACTORY_H_

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace korvel {
namespace base {

// One row of a family's table: a keyword and the maker of its kind (base::Make<Base, Kind>).
template <typename Base>
struct Keyword {
  const char* keyword;
  std::shared_ptr<Base> (*make)();
};

template <typename Base, typename Kind>
std::shared_ptr<Base> Make() {
  return std::make_shared<Kind>();
}

// A new object of the row whose keyword is exactly sub_type, held by nobody yet; empty when no row has it.
template <typename Base, std::size_t N>
std::shared_ptr<Base> MakeFromTable(const Keyword<Base> (&table)[N], const std::string& sub_type) {
  for (const Keyword<Base>& row : table) {
    if (sub_type == row.keyword) return row.make();
  }
  return std::shared_ptr<Base>();
}

// The keywords of a table's rows (any rows that have a keyword), in the table's order: the sub-types a block's type
// line may name.
template <typename Row, std::size_t N>
std::vector<std::string> KeywordsOf(const Row (&table)[N]) {
  std::vector<std::string> keywords;
  for (const Row& row : table) keywords.push_back(row.keyword);
  return keywords;
}

// The same, already held by the family's manager. Objects are made in shared pointers from the start, since many
// later hand themselves to the time steps or the model they subscribe to.
template <typename ManagerType, typename Base, std::size_t N>
std::shared_ptr<Base> CreateFromTable(const Keyword<Base> (&table)[N], const std::string& sub_type) {
  std::shared_ptr<Base> result = MakeFromTable(table, sub_type);
  if (result) ManagerType::Instance().AddObject(result);
  return result;
}

// The factory of the families that have a single concrete type.
template <typename T, typename ManagerType>
class Factory {
 public:
  // A new object, already held by its manager.
  static std::shared_ptr<T> Create() {
    auto object = std::make_shared<T>();
    ManagerType::Instance().AddObject(object);
    return object;
  }
};

}  // namespace base
}  // namespace korvel

#endif  // KORVEL_BASECLASSES_FACTORY_H_
