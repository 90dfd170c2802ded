/*
 * Turns a single estimate block into estimates. Validate populates the block and checks its
 * bounds. BuildEstimates then finds the value that parameter names and points one estimate at it;
 * for an indexed vector it makes one estimate per element instead, each given its own pair of
 * bounds. Each estimate comes from the estimates factory, so the manager holds it, and it records
 * this block as its creator through shared_from_this. That call requires a shared pointer to
 * already own the block when BuildEstimates runs.
 */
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
  // The difference must be below 0, so equal bounds such as 1 and 1 are refused along with a lower
  // bound above the upper.
  if ((lower_bound_ - upper_bound_).value() >= 0.0)
    LOG_FATAL_P("lower_bound") << ": lower_bound cannot be equal to or greater than upper_bound";
}

void Info::BuildEstimates() {
  LOG_TRACE();
  type_ = utilities::ToLowercase(type_);

  // An empty parameter is filled in from this block by ObjectsFinder before the target is looked
  // up.
  if (parameter_.empty()) ObjectsFinder::TakeLabelAsParameter(*this, parameter_);
  ObjectsFinder::Target found =
      ObjectsFinder::FindTarget(*this, parameter_, ObjectsFinder::Naming::kCanonical, KORVEL_CALLER());
  // The normal form is what the estimates manager matches names against.
  ParameterList::ParameterPtr parameter = parameters_.Get("parameter");
  // The value written back keeps the block's original file and line, so later messages still point
  // at the block.
  parameters_.Add("parameter", parameter_, parameter->file_name(), parameter->line_number());
  base::Object* object = found.object.get();
  const std::string& estimable = found.estimable;
  const std::string& index = found.index;

  // A target with no index, or one whose estimable is not a vector, gets a single estimate. Only
  // an indexed vector splits into one estimate per element.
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
    estimate->set_range(object->GetEstimableRange(estimable));
    estimate->set_owner(object);
    estimate->set_creator(shared_from_this());
    return;
  }

  // An indexed vector: one estimate per element, each with its own pair of bounds.
  const unsigned count = object->GetEstimableSize(estimable);
  ParameterList::ParameterPtr lower_bounds = parameters_.Get("lower_bound");
  ParameterList::ParameterPtr upper_bounds = parameters_.Get("upper_bound");
  // Each bound line must list exactly count values: for a vector of 10 elements, a lower_bound
  // with 9 values is refused here.
  for (const ParameterList::ParameterPtr& bounds : {lower_bounds, upper_bounds}) {
    if (bounds->values().size() != count) {
      LOG_FATAL_P(bounds->label()) << " must have the same number of elements as estimates that will be created ("
                                   << count << ")";
    }
  }
  // Each estimate keeps a pointer into this vector, so those pointers stay valid only while the
  // vector keeps its storage.
  std::vector<adouble>& values = *object->GetEstimableVector(estimable);
  for (unsigned i = 1; i <= count; ++i) {
    std::shared_ptr<Estimate> estimate = Factory::Create("estimate", type_);
    if (!estimate) LOG_CODE_ERROR() << "Failed to create estimate with type: " << type_;
    for (const ParameterList::ParameterPtr& bounds : {lower_bounds, upper_bounds}) {
      // Element i takes value i-1 of each bound line. The value is added to the estimate's own
      // parameter list with the block's file and line, so the estimate's Validate converts it and
      // reports errors against this block.
      estimate->parameters().Add(bounds->label(), bounds->values()[i - 1], bounds->file_name(), bounds->line_number());
    }
    // Elements are numbered from 1, as in the estimate blocks.
    estimate->set_target(&values[i - 1]);
    estimate->set_range(object->GetEstimableRange(estimable));
    estimate->set_owner(object);
    estimate->set_creator(shared_from_this());
  }
}

}  // namespace estimates
}  // namespace korvel
