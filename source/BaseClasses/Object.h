// The base of every configured object: block type, label, sub-type, parameters and estimables.
#ifndef KORVEL_BASECLASSES_OBJECT_H_
#define KORVEL_BASECLASSES_OBJECT_H_

#include "Utilities/Types.h"

#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "BaseClasses/Range.h"
#include "BaseClasses/Rule.h"
#include "ParameterList/ParameterList.h"
#include "Utilities/Logging/Logging.h"
#include "Utilities/OrderedMap.h"

namespace korvel {

namespace Estimable {
enum Type { kSingle = 1, kVector = 2, kStringMap = 3, kUnsignedMap = 4 };
// What the positions of a list estimable stand for: the years from start_year on, or anything else (categories,
// ages, listed values). Only a list of years has a place for the value of a later year.
enum Positions { kNotYears = 0, kYears = 1 };
}  // namespace Estimable

namespace base {

class Object {
 public:
  Object() = default;
  virtual ~Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // True when the name is registered as an estimable of any kind. Never fails, so that code resolving a name the
  // user wrote can report a typo itself before the getters below treat it as a coding error.
  bool HasEstimable(const std::string& label) const;
  // Every registered name in byte order, for messages that show the user what can be named.
  std::vector<std::string> GetEstimableNames() const;
  bool IsEstimableAVector(const std::string& label) const;
  // True when label is a list registered as holding one value per year, the start_year's first.
  bool IsEstimableAListOfYears(const std::string& label) const;
  unsigned GetEstimableSize(const std::string& label) const;
  Estimable::Type GetEstimableType(const std::string& label) const;
  adouble* GetEstimable(const std::string& label);
  adouble* GetEstimable(const std::string& label, const std::string& index);
  utilities::OrderedMap* GetEstimableSMap(const std::string& label);
  std::map<unsigned, adouble>* GetEstimableUMap(const std::string& label);
  std::vector<adouble>* GetEstimableVector(const std::string& label);
  // The values the estimable accepts, each of its values for a list or a map; every number for an estimable
  // registered without a range, or not registered. The reference stays valid for the object's life.
  const Range& GetEstimableRange(const std::string& label) const;
  // The rules between the object's values that its block states, in the order it registered them.
  const std::vector<const Rule*>& rules() const { return rules_; }
  // The first rule that reads the value and does not hold at the values as they stand; null when there is none.
  const Rule* BrokenRuleReading(const adouble* value) const;
  // "At line N in file F", then ": label" when the object has a label.
  std::string location() const;
  // The bound keywords and tables, each with its type, default and description, as the query prints them.
  void PrintParameterQueryInfo(std::ostream& out) const;

  // Works out again what the object derives from its estimables (a curve, a cached product, an index of years),
  // after a project has written one of them between two years of a run. Objects that read their estimables as
  // they run have nothing to do.
  virtual void RefreshDerivedValues() {}

  const std::string& block_type() const { return block_type_; }
  const std::string& label() const { return label_; }
  const std::string& type() const { return type_; }
  ParameterList& parameters() { return parameters_; }
  const ParameterList& parameters() const { return parameters_; }
  void set_block_type(const std::string& value) {
    block_type_ = value;
    parameters_.set_parent_block_type(value);
  }

 protected:
  // A coding error, raised for caller (KORVEL_CALLER() of the getter), unless label is registered as the wanted kind.
  void RequireKind(const std::string& label, Estimable::Type wanted, const char* wanted_name,
                   const utilities::logging::Origin& caller) const;
  // The words that refuse value for the estimable label, or null when its range holds the value: the block's own
  // check of what it was given, which frames the words in its message.
  const std::string* RangeRefusal(const std::string& label, double value) const {
    return GetEstimableRange(label).Refusal(value);
  }
  // Each registration records the range of the values (every value of a list or map) that the object accepts;
  // registering a name again replaces its range too.
  void RegisterAsEstimable(const std::string& label, adouble* variable, const Range& range = Range());
  void RegisterAsEstimable(const std::string& label, utilities::OrderedMap* variables, const Range& range = Range());
  void RegisterAsEstimable(const std::string& label, std::map<unsigned, adouble>* variables,
                           const Range& range = Range());
  void RegisterAsEstimable(const std::string& label, std::vector<adouble>* variables,
                           Estimable::Positions positions = Estimable::kNotYears, const Range& range = Range());
  // Registered once, in the constructor, as a range is given with an estimable; the block sets the values the rule
  // reads when it validates.
  void RegisterRule(Rule* rule);

  std::string block_type_;
  std::string label_;
  std::string type_;
  ParameterList parameters_;
  std::map<std::string, adouble*> estimables_;
  std::map<std::string, std::vector<adouble>*> estimable_vectors_;
  std::map<std::string, utilities::OrderedMap*> estimable_s_maps_;
  std::map<std::string, std::map<unsigned, adouble>*> estimable_u_maps_;
  std::map<std::string, Estimable::Type> estimable_types_;
  // The lists registered as kYears.
  std::set<std::string> estimable_lists_of_years_;
  // The ranges of the estimables registered with one.
  std::map<std::string, Range> estimable_ranges_;
  std::vector<const Rule*> rules_;

 private:
  void RecordRange(const std::string& label, const Range& range);
};

}  // namespace base
}  // namespace korvel

#endif  // KORVEL_BASECLASSES_OBJECT_H_
