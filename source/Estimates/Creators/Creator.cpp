#include "Estimates/Creators/Creator.h"

#include <map>

#include "Estimates/Factory.h"
#include "ObjectsFinder/ObjectsFinder.h"
#include "Utilities/Logging/Logging.h"
#include "Utilities/OrderedMap.h"
#include "Utilities/To.h"

namespace korvel {
namespace estimates {

namespace {

// The keywords every estimate receives whole, and those it receives one value of.
const char* const kWholeKeywords[] = {
    "label", "type", "parameter", "prior", "estimation_phase", "mcmc", "transformation",
};
const char* const kPerTargetKeywords[] = {"lower_bound", "upper_bound", "same"};

std::string Text(std::size_t number) { return utilities::ToInline<std::string>(static_cast<unsigned>(number)); }

}  // namespace

Creator::Creator() {
  parameters_.Bind<std::string>("label", &label_, "", "");
  parameters_.Bind<std::string>("type", &type_, "");
  parameters_.Bind<std::string>("parameter", &parameter_, "", "");
  parameters_.Bind<adouble>("lower_bound", &lower_bounds_, "", parameterlist::Presence::kRequired);
  parameters_.Bind<adouble>("upper_bound", &upper_bounds_, "", parameterlist::Presence::kRequired);
  parameters_.Bind<std::string>("prior", &prior_, "", "");
  parameters_.Bind<std::string>("same", &same_, "", parameterlist::Presence::kOptional);
  parameters_.Bind<std::string>("estimation_phase", &estimation_phase_, "", "");
  parameters_.Bind<std::string>("mcmc", &mcmc_, "", "");
  parameters_.Bind<std::string>("transformation", &transformation_names_, "", parameterlist::Presence::kOptional);
}

void Creator::BindPriorList(const std::string& label, std::vector<adouble>* target, const std::string& description) {
  parameters_.Bind<adouble>(label, target, description, parameterlist::Presence::kRequired);
  prior_keywords_.push_back(label);
}

void Creator::CreateEstimates() {
  parameters_.Populate();
  type_ = utilities::ToLowercase(type_);

  std::string error = ResolveLabelAndParameter();
  if (!error.empty()) LOG_FATAL() << error;

  std::shared_ptr<base::Object> object = ObjectsFinder::FindObject(parameter_);
  if (!object) LOG_FATAL_P("parameter") << ": parameter " << parameter_ << " is not a valid estimable in the system";

  std::string type, label, estimable, index;
  ObjectsFinder::SplitEstimableName(parameter_, type, label, estimable, index);
  const std::string base_name = type + "[" + label + "]." + estimable;

  std::vector<std::string> indexes;
  if (!index.empty()) {
    const utilities::ListExpansion expansion = utilities::ExpandList(index, indexes);
    if (expansion == utilities::ListExpansion::kTooLarge) {
      LOG_FATAL_P("parameter") << " holds an index range or list that is too large: " << index << " gives more than "
                               << utilities::kMaxListValues << " indexes";
    }
    if (expansion == utilities::ListExpansion::kMalformed) {
      LOG_FATAL_P("parameter")
          << " could be split up to search for indexes because the format was invalid. "
          << "Please ensure you are using correct indexes and only the operators , and : (range) are "
             "supported";
    }
  }

  error = ObjectsFinder::UnregisteredEstimable(*object, parameter_);
  if (!error.empty()) LOG_FATAL_P("parameter") << ": " << error;
  const Estimable::Type kind = object->GetEstimableType(estimable);
  if (kind != Estimable::kSingle && kind != Estimable::kVector && kind != Estimable::kStringMap &&
      kind != Estimable::kUnsignedMap)
    LOG_CODE_ERROR() << "This type of estimable is not supported: " << kind;

  // One target: a single value, whatever the index says, or the one value a single index names.
  if (indexes.size() == 1 || kind == Estimable::kSingle) {
    error = CheckCounts(1, false);
    if (!error.empty()) LOG_FATAL() << error;
    parameter_per_target_ = false;
    adouble* target = nullptr;
    if (kind == Estimable::kSingle) {
      target = object->GetEstimable(estimable);
    } else {
      error = FindListedTarget(*object, estimable, kind, indexes[0], target);
      if (!error.empty()) LOG_FATAL() << error;
    }
    CreateEstimate(label_, 0, target);
    return;
  }

  // Every value of the list or map, in its own order.
  if (indexes.empty()) {
    error = CheckCounts(object->GetEstimableSize(estimable), true);
    if (!error.empty()) LOG_FATAL() << error;
    label_per_target_ = true;
    unsigned position = 0;
    if (kind == Estimable::kVector) {
      for (adouble& value : *object->GetEstimableVector(estimable)) {
        CreateEstimate(base_name + "(" + Text(position + 1) + ")", position, &value);
        ++position;
      }
    } else if (kind == Estimable::kStringMap) {
      for (auto& entry : *object->GetEstimableSMap(estimable)) {
        CreateEstimate(base_name + "(" + entry.first + ")", position, &entry.second);
        ++position;
      }
    } else {
      for (auto& entry : *object->GetEstimableUMap(estimable)) {
        CreateEstimate(base_name + "(" + Text(entry.first) + ")", position, &entry.second);
        ++position;
      }
    }
    return;
  }

  // The listed values, each made as soon as it is found.
  error = CheckCounts(indexes.size(), true);
  if (!error.empty()) LOG_FATAL() << error;
  if (kind == Estimable::kVector) label_per_target_ = true;
  for (unsigned position = 0; position < indexes.size(); ++position) {
    adouble* target = nullptr;
    error = FindListedTarget(*object, estimable, kind, indexes[position], target);
    if (!error.empty()) LOG_FATAL() << error;
    CreateEstimate(base_name + "(" + indexes[position] + ")", position, target);
  }
}

std::string Creator::ResolveLabelAndParameter() {
  if (label_.empty() && parameter_.empty()) {
    // The block has no label line to point at, so the message points at its header.
    return "At line " + Text(parameters_.defining_line_number()) + " of file " + parameters_.defining_file_name() +
           ": label or parameter have not been defined. Please ensure you define at least one to indicate the "
           "target estimable";
  }
  if (parameter_.empty()) {
    // The label is the target name; messages about the parameter then point at the label's line.
    ParameterList::ParameterPtr label = parameters_.Get("label");
    parameters_.Add("parameter", label_, label->file_name(), label->line_number());
    parameter_ = label_;
    parameter_per_target_ = true;
  } else if (!label_.empty()) {
    parameter_per_target_ = true;
  } else {
    label_ = parameter_;
    label_per_target_ = true;
  }
  return "";
}

std::string Creator::CheckCounts(std::size_t targets, bool check_same) const {
  std::string error = CountError("lower_bound", lower_bounds_.size(), targets);
  if (error.empty()) error = CountError("upper_bound", upper_bounds_.size(), targets);
  if (error.empty() && check_same && !same_.empty()) error = CountError("same", same_.size(), targets);
  return error;
}

std::string Creator::CountError(const std::string& label, std::size_t count, std::size_t targets) const {
  if (count == targets) return "";
  return parameters_.location(label) + " values specified (" + Text(count) +
         " must match number of target estimables (" + Text(targets) + ")";
}

std::string Creator::FindListedTarget(base::Object& object, const std::string& estimable, Estimable::Type kind,
                                      const std::string& key, adouble*& target) const {
  if (kind == Estimable::kStringMap) {
    utilities::OrderedMap& values = *object.GetEstimableSMap(estimable);
    auto found = values.find(key);
    if (found == values.end())
      return parameters_.location("parameter") + " value " + key + " could not be found in the objects registered";
    target = &found->second;
    return "";
  }

  unsigned number = 0;
  if (!utilities::To(key, number))
    return parameters_.location("parameter") + " index " + key + " could not be converted to a numeric type";

  if (kind == Estimable::kUnsignedMap) {
    std::map<unsigned, adouble>& values = *object.GetEstimableUMap(estimable);
    auto found = values.find(number);
    if (found == values.end())
      return parameters_.location("parameter") + " value " + key + " could not be found in the objects registered";
    target = &found->second;
    return "";
  }

  // Vector elements are numbered from 1.
  std::vector<adouble>& values = *object.GetEstimableVector(estimable);
  if (number < 1 || number > values.size()) {
    return parameters_.location("parameter") + " index " + key + " is out of range 1-" + Text(values.size());
  }
  target = &values[number - 1];
  return "";
}

std::shared_ptr<Estimate> Creator::CreateEstimate(const std::string& name, unsigned index, adouble* target) {
  std::shared_ptr<Estimate> estimate = Factory::Create(block_type_, type_);
  if (!estimate) LOG_FATAL_P("type") << " " << type_ << " is invalid when creating an estimate.";

  CopyParameters(estimate, index);
  estimate->set_target(target);

  if (label_per_target_) Rename(*estimate, "label", name);
  if (parameter_per_target_) Rename(*estimate, "parameter", name);
  return estimate;
}

void Creator::Rename(Estimate& estimate, const std::string& keyword, const std::string& name) {
  // The copied location stays, so that messages still point at the block.
  ParameterList::ParameterPtr parameter = estimate.parameters().Get(keyword);
  estimate.parameters().Add(keyword, name, parameter->file_name(), parameter->line_number());
}

void Creator::CopyParameters(const std::shared_ptr<Estimate>& estimate, unsigned index) {
  ParameterList& parameters = estimate->parameters();
  for (const char* keyword : kWholeKeywords) parameters.CopyFrom(parameters_, keyword);
  for (const char* keyword : kPerTargetKeywords) parameters.CopyFrom(parameters_, keyword, index);
  // The prior's own lists are not counted against the targets: a short one fails here, at the first estimate
  // beyond its end.
  for (const std::string& keyword : prior_keywords_) parameters.CopyFrom(parameters_, keyword, index);
}

}  // namespace estimates
}  // namespace korvel
