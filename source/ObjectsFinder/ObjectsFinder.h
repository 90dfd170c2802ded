// Resolves an estimable name "object_type[label].estimable(index)" to an object and one of its values, for every
// block that names a model value in its "parameter" keyword.
#ifndef KORVEL_OBJECTSFINDER_OBJECTSFINDER_H_
#define KORVEL_OBJECTSFINDER_OBJECTSFINDER_H_

#include <memory>
#include <string>
#include <vector>

#include "BaseClasses/Object.h"
#include "Utilities/Logging/Logging.h"
#include "Utilities/Types.h"

namespace korvel {
namespace ObjectsFinder {

// A name of the wrong shape, unbalanced parentheses around the index included, leaves all four parts empty.
void SplitEstimableName(const std::string& name, std::string& type, std::string& label, std::string& estimable,
                        std::string& index);
void BuildEstimableName(const std::string& type, const std::string& label, const std::string& estimable,
                        const std::string& index, std::string& name);
// The name with its object type and estimable in lower case; a name of the wrong shape as it is.
std::string CanonicalName(const std::string& name);

// An estimable name taken apart, and the object it names.
struct Target {
  std::shared_ptr<base::Object> object;
  std::string type;
  std::string label;
  std::string estimable;
  std::string index;
};

// The parts of the name and its object, from the family the object type names where the family table says it is
// searched (processes, catchabilities and selectivities), and empty otherwise. Reports nothing.
Target Find(const std::string& name);
std::shared_ptr<base::Object> FindObject(const std::string& name);
// The registered value, or null when the object cannot be found; a list element counts from 0, and what is wrong
// with the estimable or index is a coding error. Blocks that name a value use SingleValue instead.
adouble* FindEstimable(const std::string& name);

// The owner's "parameter" keyword is left out: its label names the value, and becomes the keyword's value at the
// label's line, so that later messages about the parameter point there.
void TakeLabelAsParameter(base::Object& owner, std::string& parameter);

// How the caller keeps the name it resolves, which is how a name that finds no object is quoted.
enum class Naming {
  // Rewritten in canonical form.
  kCanonical,
  // Kept as written.
  kAsWritten,
};

// The end of every message that refuses a label no object of its kind has, with the labels that objects of the kind
// do have, so that a misspelt label shows its right spelling: " names no selectivity labelled trawl_sell: the
// selectivity labels are trawl_sel, survey_sel", or "...: the model has no selectivity at all". A long list gives its
// first labels and the count of the rest.
std::string NamesNo(const std::string& kind, const std::string& label, const std::vector<std::string>& labels);

// Ends the run, located at the owner's "parameter" line and raised for caller, when the target names no object,
// saying which part of name is wrong and what it may be instead: a name of the wrong shape, an object type that the
// finder does not search (with those it does), or a label that no object of the type has (with those they have).
void RequireObject(const base::Object& owner, const Target& target, const std::string& name,
                   const utilities::logging::Origin& caller);

// Resolves the owner's "parameter" text to the object that registers its estimable. A name of the wrong shape, one
// that finds no object and an estimable the object does not register end the run, located at the owner's
// "parameter" line and raised for caller (KORVEL_CALLER() of the owner's step).
Target FindTarget(const base::Object& owner, std::string& parameter, Naming naming,
                  const utilities::logging::Origin& caller);
// Ends the run, located at the owner's "parameter" line, when the found object does not register the estimable:
// "the estimable r1 is not one of process[recruitment]'s estimables (proportions, r0)".
void RequireRegistered(const base::Object& owner, const Target& target, const utilities::logging::Origin& caller);

// The one value a found target names, for the blocks that follow, check or step one value (reports, asserts and
// profiles): a single estimable, whatever index the name gives it, or the element of a list or map that the index
// names. Every fault ends the run, located at the owner's "parameter" line and raised for caller: an estimable the
// object does not register, a list or map named without an index, an index that names several values, and those of
// Element.
adouble* SingleValue(const base::Object& owner, const Target& target, const utilities::logging::Origin& caller);
// The element of the object's list or map estimable (of kind) that one index names: a key of a map, or a position
// from 1 in a list. A position that is no whole number, 0 or past the list's end, and a key the map does not hold,
// end the run, located at the owner's "parameter" line.
adouble* Element(const base::Object& owner, base::Object& object, const std::string& estimable, Estimable::Type kind,
                 const std::string& index, const utilities::logging::Origin& caller);

}  // namespace ObjectsFinder
}  // namespace korvel

#endif  // KORVEL_OBJECTSFINDER_OBJECTSFINDER_H_
