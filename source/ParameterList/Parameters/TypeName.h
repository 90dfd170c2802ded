// The names of the types that keywords are bound to, as the query mode and the keyword reference print them, and
// what a value of each is written as, for the message that refuses one that does not convert (a text converts
// whatever it holds).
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
  static constexpr const char* form = "a number";
};
template <>
struct TypeName<double> {
  static constexpr const char* text = "double";
  static constexpr const char* form = "a number";
};
template <>
struct TypeName<std::string> {
  static constexpr const char* text = "std::string";
  static constexpr const char* form = "a text";
};
template <>
struct TypeName<bool> {
  static constexpr const char* text = "bool";
  static constexpr const char* form = "true or false (or t, f, yes, no, y, n, 1, 0)";
};
template <>
struct TypeName<int> {
  static constexpr const char* text = "int";
  static constexpr const char* form = "a whole number";
};
template <>
struct TypeName<unsigned> {
  static constexpr const char* text = "unsigned int";
  static constexpr const char* form = "a whole number of 0 or more";
};

// Why value does not convert to a T: it is not of T's form, or it is empty, as a keyword written alone on its line
// gives one empty value.
template <typename T>
std::string NotOfTheForm(const std::string& value) {
  if (value.empty()) return std::string("no value is written after it, and it takes ") + TypeName<T>::form;
  return "the value " + value + " is not " + TypeName<T>::form;
}

}  // namespace detail
}  // namespace parameters
}  // namespace korvel

#endif  // KORVEL_PARAMETERLIST_PARAMETERS_TYPENAME_H_
