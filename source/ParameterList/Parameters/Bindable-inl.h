// Conversion of a single-valued keyword.
#ifndef KORVEL_PARAMETERLIST_PARAMETERS_BINDABLE_INL_H_
#define KORVEL_PARAMETERLIST_PARAMETERS_BINDABLE_INL_H_

#include "Utilities/Types.h"

#include <boost/algorithm/string/join.hpp>
#include <string>

#include "Utilities/Logging/Logging.h"
#include "Utilities/To.h"

namespace korvel {
namespace parameters {

template <typename T>
void Bindable<T>::Bind() {
  if (values_.size() > 1) {
    LOG_FATAL() << location() << ": " << label_ << " only supports having a single value defined. There are  "
                << values_.size() << " values defined.\n"
                << "The values defined are: " << boost::algorithm::join(values_, " | ");
  }
  if (values_.size() == 1) {
    if (!utilities::To(values_[0], *target_)) {
      LOG_FATAL() << location() << ": " << label_
                  << " could not be converted to the proper type. Please check you have defined it properly";
    }
  } else if (is_optional_) {
    *target_ = default_value_;
  } else {
    LOG_CODE_ERROR() << location() << ": " << label_ << " "
                     << "Parameter not defined or missing";
  }
}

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

template <typename T>
std::string Bindable<T>::stored_type() const {
  return detail::TypeName<T>::text;
}

}  // namespace parameters
}  // namespace korvel

#endif  // KORVEL_PARAMETERLIST_PARAMETERS_BINDABLE_INL_H_
