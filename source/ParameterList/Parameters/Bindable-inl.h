// Conversion of a single-valued keyword.
#ifndef KORVEL_PARAMETERLIST_PARAMETERS_BINDABLE_INL_H_
#define KORVEL_PARAMETERLIST_PARAMETERS_BINDABLE_INL_H_

#include "Utilities/Types.h"

#include <boost/algorithm/string/join.hpp>
#include <optional>
#include <string>

#include "ParameterList/Parameters/TypeName.h"
#include "Utilities/Logging/Logging.h"
#include "Utilities/To.h"

namespace korvel {
namespace parameters {

// Fills the bound field. More than one value is refused, with every value listed. One value is
// converted in place. No value gives the default when the keyword is optional.
template <typename T>
void Bindable<T>::Bind() {
  // With values 1 and 2, the message lists them as 1 | 2.
  if (values_.size() > 1) {
    LOG_FATAL() << location() << ": " << label_ << " only supports having a single value defined. There are  "
                << values_.size() << " values defined.\n"
                << "The values defined are: " << boost::algorithm::join(values_, " | ");
  }
  if (values_.size() == 1) {
    // Converts straight into the owner's field through target_; a failure names the form T
    // expects, or the empty-value wording when the keyword had no text.
    if (!utilities::To(values_[0], *target_)) {
      LOG_FATAL() << location() << ": " << label_ << ": " << detail::NotOfTheForm<T>(values_[0]);
    }
  } else if (is_optional_) {
    *target_ = default_value_;
  } else {
    // A required keyword with no values at this point is reported as a code error, not as a
    // mistake in the configuration.
    LOG_CODE_ERROR() << location() << ": " << label_ << " "
                     << "Parameter not defined or missing";
  }
}

namespace detail {
// A default as the keyword reference writes it: as a configuration would give it.
inline std::string DefaultText(const std::string& value) { return value; }
// Booleans print as words, so a default of true reads true rather than 1.
inline std::string DefaultText(bool value) { return value ? "true" : "false"; }
inline std::string DefaultText(int value) { return std::to_string(value); }
inline std::string DefaultText(unsigned value) { return std::to_string(value); }
// Goes through ExactText rather than std::to_string, which keeps six decimals (0.1234567 would
// read 0.123457).
inline std::string DefaultText(double value) { return utilities::ExactText(value); }
// An adouble default prints its plain value, read out with value().
inline std::string DefaultText(const adouble& value) { return utilities::ExactText(value.value()); }
}  // namespace detail

template <typename T>
std::string Bindable<T>::type_name() const {
  // BindableVector puts "list of " before this same text, so a list's element is named as a single
  // value is.
  return detail::TypeName<T>::text;
}

template <typename T>
std::optional<std::string> Bindable<T>::default_text() const {
  // Gives text even for a required keyword: T's value-initialised default unless set_default_value
  // changed it.
  return detail::DefaultText(default_value_);
}

}  // namespace parameters
}  // namespace korvel

#endif  // KORVEL_PARAMETERLIST_PARAMETERS_BINDABLE_INL_H_
