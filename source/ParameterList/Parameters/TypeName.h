// The names of the types that keywords are bound to, as the query mode and the keyword reference print them.
#ifndef KORVEL_PARAMETERLIST_PARAMETERS_TYPENAME_H_
#define KORVEL_PARAMETERLIST_PARAMETERS_TYPENAME_H_

#include "Utilities/Types.h"

#include <string>

namespace korvel {
namespace parameters {
namespace detail {

template <typename T>
struct TypeName;
template <>
struct TypeName<adouble> {
  static constexpr const char* text = "adouble";
};
template <>
struct TypeName<double> {
  static constexpr const char* text = "double";
};
template <>
struct TypeName<std::string> {
  static constexpr const char* text = "std::string";
};
template <>
struct TypeName<bool> {
  static constexpr const char* text = "bool";
};
template <>
struct TypeName<int> {
  static constexpr const char* text = "int";
};
template <>
struct TypeName<unsigned> {
  static constexpr const char* text = "unsigned int";
};

}  // namespace detail
}  // namespace parameters
}  // namespace korvel

#endif  // KORVEL_PARAMETERLIST_PARAMETERS_TYPENAME_H_
