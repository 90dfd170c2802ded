// Conversion of a list-valued keyword.
#ifndef KORVEL_PARAMETERLIST_PARAMETERS_BINDABLEVECTOR_INL_H_
#define KORVEL_PARAMETERLIST_PARAMETERS_BINDABLEVECTOR_INL_H_

#include <string>
#include <vector>

#include "ParameterList/Parameters/TypeName.h"
#include "Utilities/Logging/Logging.h"
#include "Utilities/To.h"

namespace korvel {
namespace parameters {

// Values are appended after whatever the list already holds.
template <typename T>
void BindableVector<T>::Bind() {
  for (const std::string& value : values_) {
    T converted{};
    if (!utilities::To(value, converted)) {
      LOG_FATAL() << location() << ": " << label_ << ": " << detail::NotOfTheForm<T>(value);
    }
    target_->push_back(converted);
  }
}

template <typename T>
std::string BindableVector<T>::type_name() const {
  return std::string("list of ") + detail::TypeName<T>::text;
}

}  // namespace parameters
}  // namespace korvel

#endif  // KORVEL_PARAMETERLIST_PARAMETERS_BINDABLEVECTOR_INL_H_
