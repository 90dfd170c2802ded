// A keyword with a list of values, appended to a list field of its owner.
#ifndef KORVEL_PARAMETERLIST_PARAMETERS_BINDABLEVECTOR_H_
#define KORVEL_PARAMETERLIST_PARAMETERS_BINDABLEVECTOR_H_

#include <optional>
#include <string>
#include <vector>

#include "ParameterList/Parameters/Parameter.h"

namespace korvel {
namespace parameters {

template <typename T>
class BindableVector : public parameterlist::Parameter {
 public:
  BindableVector(const std::string& label, std::vector<T>* target, const std::string& description)
      : Parameter(label, description), target_(target) {}
  void Bind() override;
  std::string type_name() const override;
  std::optional<std::string> default_text() const override { return std::nullopt; }

 private:
  std::vector<T>* target_;
};

}  // namespace parameters
}  // namespace korvel

#include "ParameterList/Parameters/BindableVector-inl.h"

#endif  // KORVEL_PARAMETERLIST_PARAMETERS_BINDABLEVECTOR_H_
