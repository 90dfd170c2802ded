// Resolves an estimable name "object_type[label].estimable(index)" to an object and one of its values.
#ifndef KORVEL_OBJECTSFINDER_OBJECTSFINDER_H_
#define KORVEL_OBJECTSFINDER_OBJECTSFINDER_H_

#include <memory>
#include <string>

#include "BaseClasses/Object.h"
#include "Utilities/Types.h"

namespace korvel {
namespace ObjectsFinder {

// A name of the wrong shape leaves all four parts empty.
void SplitEstimableName(const std::string& name, std::string& type, std::string& label, std::string& estimable,
                        std::string& index);
void BuildEstimableName(const std::string& type, const std::string& label, const std::string& estimable,
                        const std::string& index, std::string& name);
// Only processes, catchabilities and selectivities can be found; empty otherwise.
std::shared_ptr<base::Object> FindObject(const std::string& name);
// Empty when the object registers the estimable that name names; otherwise the rest of the caller's located message,
// e.g. "the estimable r1 is not one of process[recruitment]'s estimables (proportions, r0)".
std::string UnregisteredEstimable(const base::Object& object, const std::string& name);
// The registered value, or null when the object cannot be found.
adouble* FindEstimable(const std::string& name);

}  // namespace ObjectsFinder
}  // namespace korvel

#endif  // KORVEL_OBJECTSFINDER_OBJECTSFINDER_H_
