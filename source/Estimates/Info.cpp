#include "Estimates/Info.h"

#include <vector>

#include "Estimates/Factory.h"
#include "ObjectsFinder/ObjectsFinder.h"
#include "Utilities/Logging/Logging.h"
#include "Utilities/To.h"

namespace korvel {
namespace estimates {

Info::Info() {
  parameters_.Bind<std::string>("label", &label_, "Label");
  parameters_.Bind<std::string>("type", &type_, "Type");
  parameters_.Bind<std::string>("parameter", &parameter_, "The name of the variable to estimate in the model", "");
  parameters_.Bind<adouble>("lower_bound", &lower_bound_, "The lowest value the parameter is allowed to have");
  parameters_.Bind<adouble>("upper_bound", &upper_bound_, "The highest value the parameter is allowed to have");
  parameters_.Bind<std::string>("prior", &prior_, "The name of the prior to use for the parameter", "");
  parameters_.Bind<std::string>("same", &same_, "A list of parameters that are bound to the value of this estimate",
                                "");
  parameters_.Bind<std::string>("estimation_phase", &estimation_phase_, "TBA", "");
  parameters_.Bind<std::string>("mcmc", &mcmc_, "TBA", "");
}

void Info::Validate() {
  LOG_TRACE();
  parameters_.Populate();
  if ((lower_bound_ - upper_bound_).value() >= 0.0)
    LOG_FATAL_P("lower_bound") << ": lower_bound cannot be equal to or greater than upper_bound";
}

void Info::BuildEstimates() {
  LOG_TRACE();
  type_ = utilities::ToLowercase(type_);

  if (parameter_.empty()) {
    // Messages about the parameter then point at the label's line.
    ParameterList::ParameterPtr label = parameters_.Get("label");
    parameters_.Add("parameter", label_, label->file_name(), label->line_number());
    parameter_ = label_;
  }

  std::string type, label, estimable, index;
  ObjectsFinder::SplitEstimableName(parameter_, type, label, estimable, index);
  if (type.empty() || label.empty() || estimable.empty()) {
    LOG_FATAL_P("parameter") << ": parameter " << parameter_
                             << " is not in the correct format. Correct format is object_type[label].estimable(array "
                                "index)";
  }
  // The normal form is what the estimates manager matches names against.
  ObjectsFinder::BuildEstimableName(type, label, estimable, index, parameter_);
  ParameterList::ParameterPtr parameter = parameters_.Get("parameter");
  parameters_.Add("parameter", parameter_, parameter->file_name(), parameter->line_number());

  std::shared_ptr<base::Object> object = ObjectsFinder::FindObject(parameter_);
  if (!object) LOG_FATAL_P("parameter") << ": parameter " << parameter_ << " is not a valid estimable in the system";
  std::string unregistered = ObjectsFinder::UnregisteredEstimable(*object, parameter_);
  if (!unregistered.empty()) LOG_FATAL_P("parameter") << ": " << unregistered;

  if (index.empty() || !object->IsEstimableAVector(estimable)) {
    std::shared_ptr<Estimate> estimate = Factory::Create("estimate", type_);
    if (!estimate) LOG_CODE_ERROR() << "Failed to create estimate with type: " << type_;
    adouble* target = index.empty() ? object->GetEstimable(estimable) : object->GetEstimable(estimable, index);
    // A list or map named without an index has no single value to point at.
    if (!target) {
      LOG_FATAL_P("parameter") << ": parameter " << parameter_
                               << " does not name a single value. Give the index of the value to estimate";
    }
    estimate->set_target(target);
    estimate->set_creator(shared_from_this());
    return;
  }

  // An indexed vector: one estimate per element, each with its own pair of bounds.
  const unsigned count = object->GetEstimableSize(estimable);
  ParameterList::ParameterPtr lower_bounds = parameters_.Get("lower_bound");
  ParameterList::ParameterPtr upper_bounds = parameters_.Get("upper_bound");
  for (const ParameterList::ParameterPtr& bounds : {lower_bounds, upper_bounds}) {
    if (bounds->values().size() != count) {
      LOG_FATAL_P(bounds->label()) << " must have the same number of elements as estimates that will be created ("
                                   << count << ")";
    }
  }
  std::vector<adouble>& values = *object->GetEstimableVector(estimable);
  for (unsigned i = 1; i <= count; ++i) {
    std::shared_ptr<Estimate> estimate = Factory::Create("estimate", type_);
    if (!estimate) LOG_CODE_ERROR() << "Failed to create estimate with type: " << type_;
    for (const ParameterList::ParameterPtr& bounds : {lower_bounds, upper_bounds}) {
      estimate->parameters().Add(bounds->label(), bounds->values()[i - 1], bounds->file_name(), bounds->line_number());
    }
    // Elements are numbered from 1, as in the estimate blocks.
    estimate->set_target(&values[i - 1]);
    estimate->set_creator(shared_from_this());
  }
}

}  // namespace estimates
}  // namespace korvel
