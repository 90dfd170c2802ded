#include "Estimates/Creators/Creator.h"

#include <map>

#include "Estimates/Factory.h"
#include "Estimates/Manager.h"
#include "ObjectsFinder/ObjectsFinder.h"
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

Creator::Creator(const PriorKind& kind) {
  // The block hands its values on to the estimates it makes, so it describes each keyword as they do. The texts it
  // hands on whole take the estimates' defaults, which nothing here reads but which a query shows; a keyword that
  // holds one value per target says so.
  const std::shared_ptr<Estimate> estimate = kind.make_estimate();
  const ParameterList& estimates = estimate->parameters();
  auto description = [&estimates](const char* keyword) { return estimates.Get(keyword)->description(); };
  auto per_target = [](const std::string& text) { return text + " (one value per target)"; };
  auto default_of = [&estimates](const char* keyword) { return estimates.Get(keyword)->default_text().value_or(""); };
  parameters_.Bind<std::string>("label", &label_, description("label"), default_of("label"));
  parameters_.Bind<std::string>("type", &type_, description("type"));
  parameters_.Bind<std::string>("parameter", &parameter_, description("parameter"), default_of("parameter"));
  parameters_.Bind<adouble>("lower_bound", &lower_bounds_, per_target(description("lower_bound")),
                            parameterlist::Presence::kRequired);
  parameters_.Bind<adouble>("upper_bound", &upper_bounds_, per_target(description("upper_bound")),
                            parameterlist::Presence::kRequired);
  parameters_.Bind<std::string>("prior", &prior_, description("prior"), default_of("prior"));
  parameters_.Bind<std::string>("same", &same_, description("same"), parameterlist::Presence::kOptional);
  parameters_.Bind<std::string>("estimation_phase", &estimation_phase_, description("estimation_phase"),
                                default_of("estimation_phase"));
  parameters_.Bind<std::string>("mcmc", &mcmc_, description("mcmc"), default_of("mcmc"));
  parameters_.Bind<std::string>("transformation", &transformation_names_, description("transformation"),
                                parameterlist::Presence::kOptional);
  // The prior's keywords are those its estimates bind.
  const std::vector<Estimate::PriorKeyword> prior_keywords = estimate->prior_keywords();
  prior_values_.resize(prior_keywords.size());
  for (std::size_t i = 0; i < prior_keywords.size(); ++i) {
    prior_keywords_.push_back(prior_keywords[i].keyword);
    parameters_.Bind<adouble>(prior_keywords[i].keyword, &prior_values_[i], per_target(prior_keywords[i].description),
                              parameterlist::Presence::kRequired);
  }
}

void Creator::CreateEstimates() {
  parameters_.Populate();
  type_ = utilities::ToLowercase(type_);
  ResolveLabelAndParameter(KORVEL_CALLER());

  ObjectsFinder::Target target = ObjectsFinder::Find(parameter_);
  ObjectsFinder::RequireObject(*this, target, parameter_, KORVEL_CALLER());
  base::Object& object = *target.object;
  const std::string& estimable = target.estimable;
  const std::string base_name = target.type + "[" + target.label + "]." + estimable;

  std::vector<std::string> indexes;
  if (!target.index.empty()) {
    const utilities::ListExpansion expansion = utilities::ExpandList(target.index, indexes);
    if (expansion == utilities::ListExpansion::kTooLarge) {
      LOG_FATAL_P("parameter") << " holds an index range or list that is too large: " << target.index
                               << " gives more than " << utilities::kMaxListValues << " indexes";
    }
    if (expansion == utilities::ListExpansion::kMalformed) {
      LOG_FATAL_P("parameter")
          << " could be split up to search for indexes because the format was invalid. "
          << "Please ensure you are using correct indexes and only the operators , and : (range) are "
             "supported";
    }
  }

  ObjectsFinder::RequireRegistered(*this, target, KORVEL_CALLER());
  const Estimable::Type kind = object.GetEstimableType(estimable);
  const base::Range& range = object.GetEstimableRange(estimable);
  if (kind != Estimable::kSingle && kind != Estimable::kVector && kind != Estimable::kStringMap &&
      kind != Estimable::kUnsignedMap)
    LOG_CODE_ERROR() << "This type of estimable is not supported: " << kind;

  // One target: a single value, whatever the index says, or the one value a single index names.
  // An index that names no value is refused first: it may be why the counts of the other lines differ from it.
  if (indexes.size() == 1 || kind == Estimable::kSingle) {
    parameter_per_target_ = false;
    if (kind == Estimable::kSingle) {
      CheckCounts(1, false, KORVEL_CALLER());
      CreateEstimate(label_, 0, object.GetEstimable(estimable), base_name, object, range);
    } else {
      adouble* value = ObjectsFinder::Element(*this, object, estimable, kind, indexes[0], KORVEL_CALLER());
      CheckCounts(1, false, KORVEL_CALLER());
      CreateEstimate(label_, 0, value, base_name + "(" + indexes[0] + ")", object, range);
    }
    return;
  }

  // Every value of the list or map, in its own order.
  if (indexes.empty()) {
    CheckCounts(object.GetEstimableSize(estimable), true, KORVEL_CALLER());
    label_per_target_ = true;
    unsigned position = 0;
    auto create = [&](const std::string& key, adouble* value) {
      const std::string name = base_name + "(" + key + ")";
      CreateEstimate(name, position, value, name, object, range);
      ++position;
    };
    if (kind == Estimable::kVector) {
      for (adouble& value : *object.GetEstimableVector(estimable)) create(Text(position + 1), &value);
    } else if (kind == Estimable::kStringMap) {
      for (auto& entry : *object.GetEstimableSMap(estimable)) create(entry.first, &entry.second);
    } else {
      for (auto& entry : *object.GetEstimableUMap(estimable)) create(Text(entry.first), &entry.second);
    }
    return;
  }

  // The listed values, all found before any is made.
  std::vector<adouble*> values;
  for (const std::string& index : indexes)
    values.push_back(ObjectsFinder::Element(*this, object, estimable, kind, index, KORVEL_CALLER()));
  CheckCounts(indexes.size(), true, KORVEL_CALLER());
  if (kind == Estimable::kVector) label_per_target_ = true;
  for (unsigned position = 0; position < indexes.size(); ++position) {
    const std::string name = base_name + "(" + indexes[position] + ")";
    CreateEstimate(name, position, values[position], name, object, range);
  }
}

void Creator::ResolveLabelAndParameter(const utilities::logging::Origin& caller) {
  if (label_.empty() && parameter_.empty()) {
    // The block has no label line to point at, so the message points at its header.
    LOG_FATAL_FOR(caller) << "At line " << parameters_.defining_line_number() << " of file "
                          << parameters_.defining_file_name()
                          << ": label or parameter have not been defined. Please ensure you define at least one to "
                             "indicate the target estimable";
  }
  if (parameter_.empty()) {
    ObjectsFinder::TakeLabelAsParameter(*this, parameter_);
    parameter_per_target_ = true;
  } else if (!label_.empty()) {
    parameter_per_target_ = true;
  } else {
    label_ = parameter_;
    label_per_target_ = true;
  }
}

void Creator::CheckCounts(std::size_t targets, bool check_same, const utilities::logging::Origin& caller) const {
  auto require = [&](const std::string& keyword, std::size_t count) {
    if (count != targets) {
      LOG_FATAL_P_FOR(caller, keyword) << " values specified (" << count << ") must match number of target estimables ("
                                       << targets << ")";
    }
  };
  require("lower_bound", lower_bounds_.size());
  require("upper_bound", upper_bounds_.size());
  if (check_same && !same_.empty()) require("same", same_.size());
  // Values of the prior's lists beyond the targets are not used; too few would leave a target without its value.
  for (std::size_t i = 0; i < prior_keywords_.size(); ++i) {
    if (prior_values_[i].size() < targets) {
      LOG_FATAL_P_FOR(caller, prior_keywords_[i])
          << " values specified (" << prior_values_[i].size() << ") are fewer than the number of target estimables ("
          << targets << ")";
    }
  }
}

std::shared_ptr<Estimate> Creator::CreateEstimate(const std::string& name, unsigned index, adouble* target,
                                                  const std::string& target_name, const base::Object& owner,
                                                  const base::Range& range) {
  // Two estimates of one value would each move it for the minimiser and each add its prior.
  std::shared_ptr<Estimate> earlier = Manager::Instance().EstimateOf(target);
  if (earlier) {
    LOG_FATAL_P("parameter") << ": " << target_name << " is already estimated by the estimate block at line "
                             << earlier->parameters().defining_line_number() << " of file "
                             << earlier->parameters().defining_file_name()
                             << ". A value can be estimated by one estimate only";
  }

  std::shared_ptr<Estimate> estimate = Factory::Create(block_type_, type_);
  if (!estimate) LOG_FATAL_P("type") << " " << type_ << " is invalid when creating an estimate.";

  CopyParameters(estimate, index);
  estimate->set_target(target);
  estimate->set_range(range);
  estimate->set_owner(&owner);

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
  for (const std::string& keyword : prior_keywords_) parameters.CopyFrom(parameters_, keyword, index);
}

}  // namespace estimates
}  // namespace korvel
