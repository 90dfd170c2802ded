// A keyword with one value, converted into a field of its owner.
#ifndef KORVEL_PARAMETERLIST_PARAMETERS_BINDABLE_H_
#define KORVEL_PARAMETERLIST_PARAMETERS_BINDABLE_H_

#include <optional>
#include <string>

#include "ParameterList/Parameters/Parameter.h"

namespace korvel {
namespace parameters {

template <typename T>
class Bindable : public parameterlist::Parameter {
 public:
  Bindable(const std::string& label, T* target, const std::string& description)
      : Parameter(label, description), target_(target) {}
  void Bind() override;
  // A single value's type is named alike everywhere.
  std::string type_name() const override;
  std::optional<std::string> default_text() const override;
  void set_default_value(const T& value) { default_value_ = value; }

 private:
  T* target_;
  T default_value_{};
};

}  // namespace parameters
}  // namespace korvel

#include "ParameterList/Parameters/Bindable-inl.h"

#endif  // KORVEL_PARAMETERLIST_PARAMETERS_BINDABLE_H_
