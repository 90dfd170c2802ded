// The names of the types that keywords are bound to, as the query mode and the keyword reference print them, and
// the forms their values take.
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

// What a value of the type is written as, for the message that refuses one that does not convert.
template <typename T>
struct ExpectedForm;
template <>
struct ExpectedForm<adouble> {
  static constexpr const char* text = "a number";
};
template <>
struct ExpectedForm<double> {
  static constexpr const char* text = "a number";
};
template <>
struct ExpectedForm<bool> {
  static constexpr const char* text = "true or false (or t, f, yes, no, y, n, 1, 0)";
};
template <>
struct ExpectedForm<int> {
  static constexpr const char* text = "a whole number";
};
template <>
struct ExpectedForm<unsigned> {
  static constexpr const char* text = "a whole number of 0 or more";
};
// A text converts whatever it holds, so nothing refuses one.
template <>
struct ExpectedForm<std::string> {
  static constexpr const char* text = "a text";
};

}  // namespace detail
}  // namespace parameters
}  // namespace korvel

#endif  // KORVEL_PARAMETERLIST_PARAMETERS_TYPENAME_H_
