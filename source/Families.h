// The one table of the families of configured objects, one row each: the block keywords that make its objects and
// how, the sub-types its factory's table holds, where its manager takes its turn when the model validates, builds and
// resets, how a test empties it, and whether the objects finder searches it. The block router, the query, the
// model's life cycle, the objects finder and the tests' model fixture all read it, so a family is added here alone.
#ifndef KORVEL_FAMILIES_H_
#define KORVEL_FAMILIES_H_

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "BaseClasses/Object.h"

namespace korvel {

struct Family {
  using ObjectPtr = std::shared_ptr<base::Object>;
  // The object of a block, from its keyword and its type line (both lower case), already held by its manager or
  // singleton; empty when the family does not know the type. type_location ("At line N of F: ", or empty) locates
  // the type line, or the block's header where it has none, for a family that refuses an unknown type in its own
  // words.
  using Maker = ObjectPtr (*)(const std::string& keyword, const std::string& sub_type,
                              const std::string& type_location);

  // When a manager takes its turn in one of the model's steps: most in the order of the table, the time steps and
  // the estimates around them.
  enum class Turn { kFirst, kSecond, kInOrder, kAfterTheRest, kLast };
  // One of the model's steps over the family's manager; no run where the model does not step it.
  struct Step {
    void (*run)() = nullptr;
    Turn turn = Turn::kInOrder;
  };

  // The family's name in messages, after its manager's namespace.
  const char* name = "";
  // The block keywords that make its objects, the family's own first; none where no block reaches the family.
  std::vector<std::string> keywords;
  Maker make = nullptr;
  // Block keywords that name the first part of the kind, the type line the rest ("recruitment" with type
  // beverton_holt makes recruitment_beverton_holt), and the maker of their objects.
  std::vector<std::string> kind_keywords;
  Maker make_from_kind_keyword = nullptr;
  // The sub-types of the family's factory table, the empty one (a block without a type line) where the table has
  // it; null for a family of one form, whose type line is ignored.
  std::vector<std::string> (*sub_types)() = nullptr;
  // The type lines a block of a kind keyword may have.
  std::vector<std::string> (*kind_sub_types)(const std::string& kind_keyword) = nullptr;
  Step validate;
  Step build;
  Step reset;
  // Empties the family between tests; null for the likelihoods, which nobody holds.
  void (*clear)() = nullptr;
  // True where a block's label must be one that no earlier block of the family gave, since look-ups by label would
  // find only the first: in the families kept by a manager, except the estimates, whose labels name the values they
  // estimate and which refuse a value estimated twice in their own words.
  bool labels_name_one_block = false;
  // The object of a label, where the objects finder searches the family (under its own keyword), and the labels it
  // may find, in the manager's order; null elsewhere.
  ObjectPtr (*find)(const std::string& label) = nullptr;
  std::vector<std::string> (*labels)() = nullptr;
  // The family's manager; null for the singletons and the likelihoods, which have none.
  const std::type_info* manager = nullptr;

  // True when the block keyword (lower case) is one of the kind keywords.
  bool NamesKind(const std::string& keyword) const;
  // The type lines a block of one of the family's keywords may have, as sub_types or kind_sub_types give them, in
  // byte order (the empty one first); none for a family of one form.
  std::vector<std::string> SubTypes(const std::string& keyword) const;
};

class Families {
 public:
  // Every family, in alphabetical order.
  static const std::vector<Family>& All();
  // The family the objects finder searches under this object type, or null.
  static const Family* Searched(const std::string& type);
  // The object types the objects finder searches, in byte order.
  static std::vector<std::string> SearchedTypes();
  // The family whose keywords or kind keywords hold the block keyword (lower case), or null.
  static const Family* Owning(const std::string& keyword);

  // Every manager the model steps, each in its turn. The model runs its categories and partition before them.
  static void Validate();
  static void Build();
  static void Reset();
  // Every family empty, for the tests.
  static void Clear();
};

}  // namespace korvel

#endif  // KORVEL_FAMILIES_H_
