#include "Projects/Project.h"

#include <algorithm>
#include <cstdint>

#include "Model/Model.h"
#include "ObjectsFinder/ObjectsFinder.h"
#include "Selectivities/Manager.h"
#include "Utilities/Logging/Logging.h"
#include "Utilities/To.h"

namespace korvel {

namespace {

// The selectivities validate after the projects, so while a project validates a selectivity knows its label only
// from its block's header line; the first one in definition order wins, as when it is found by label.
std::shared_ptr<base::Object> SelectivityOfBlockLabel(const std::string& label) {
  for (const auto& selectivity : selectivities::Manager::Instance().objects()) {
    std::shared_ptr<parameterlist::Parameter> block_label = selectivity->parameters().Get("label");
    if (block_label && block_label->values().size() == 1 && block_label->values()[0] == label) return selectivity;
  }
  return std::shared_ptr<base::Object>();
}

}  // namespace

Project::Project() : model_(Model::Instance()) {
  parameters_.Bind<std::string>("label", &label_, "The project's name");
  parameters_.Bind<std::string>("type", &type_,
                                "The kind of project, one of the sub-types that korvel -q project lists", "");
  parameters_.Bind<unsigned>("years", &years_,
                             "The projection years in which the value is set, every projection year when not given; in "
                             "the others a single value keeps its configured value and a map or a list takes 0",
                             parameterlist::Presence::kOptional);
  parameters_.Bind<std::string>(
      "parameter", &parameter_,
      "The model value a projection run sets, named as an estimate's parameter (of a process, catchability or "
      "selectivity); an index selects nothing, so a list or a yearly map is set as a whole");
}

void Project::Validate() {
  parameters_.Populate();
  ReserveProjectionYears();
  DoValidate();
}

unsigned Project::ProjectionYearCount() const {
  if (model_->run_mode() != RunMode::kProjection || model_->projection_final_year() <= model_->final_year()) return 0;
  return model_->projection_final_year() - model_->final_year();
}

void Project::ReserveProjectionYears() {
  const unsigned year_count = ProjectionYearCount();
  if (year_count == 0) return;
  ObjectsFinder::Target found = ObjectsFinder::Find(parameter_);
  std::shared_ptr<base::Object> object = found.object;
  if (!object && found.type == "selectivity") object = SelectivityOfBlockLabel(found.label);
  const std::string& estimable = found.estimable;
  // A name that does not resolve, and a list that a project cannot grow, are reported when the project builds.
  if (!object || !object->IsEstimableAListOfYears(estimable)) return;

  // A list that its object fills from the keyword of the same name may not be filled yet: the objects validated
  // after the projects fill theirs then, and the room reserved here holds what they append. The room already there
  // counts too, so that every project on the same list adds its own years.
  std::vector<adouble>& values = *object->GetEstimableVector(estimable);
  std::size_t room = values.capacity();
  std::shared_ptr<parameterlist::Parameter> keyword = object->parameters().Get(estimable);
  if (keyword) room = std::max(room, keyword->values().size());
  values.reserve(room + year_count);
}

void Project::Build() {
  ObjectsFinder::Target found =
      ObjectsFinder::FindTarget(*this, parameter_, ObjectsFinder::Naming::kAsWritten, KORVEL_CALLER());
  base::Object* object = found.object.get();
  const std::string& estimable = found.estimable;
  target_ = object;
  range_ = object->GetEstimableRange(estimable);

  // The index selects nothing: a list or a map is the target as a whole.
  const Estimable::Type kind = object->GetEstimableType(estimable);
  if (kind < Estimable::kSingle)
    LOG_CODE_ERROR() << "The estimable " << parameter_ << " is registered with no known kind";
  switch (kind) {
    case Estimable::kSingle:
      update_function_ = &Project::SetSingleValue;
      estimable_ = object->GetEstimable(estimable);
      original_value_ = *estimable_;
      break;
    case Estimable::kVector:
      // Each projection year appends the year's value, which only a list read by year ever reads.
      if (!object->IsEstimableAListOfYears(estimable)) {
        LOG_FATAL_P("parameter") << ": " << parameter_
                                 << " is a list that is not read by year (its values belong to categories or ages), "
                                    "so a project, which adds one value per projection year, cannot change it";
      }
      update_function_ = &Project::SetVectorValue;
      estimable_vector_ = object->GetEstimableVector(estimable);
      if (estimable_vector_->capacity() < estimable_vector_->size() + ProjectionYearCount()) {
        LOG_CODE_ERROR() << "The list " << parameter_ << " has grown since the project " << label_
                         << " validated, so appending to it in the projection years would move values that other "
                            "objects point at";
      }
      break;
    case Estimable::kUnsignedMap:
      update_function_ = &Project::SetMapValue;
      estimable_map_ = object->GetEstimableUMap(estimable);
      PrepareProjectionEntries();
      break;
    default:
      LOG_FATAL() << "The estimable you have provided for use in a projection: " << parameter_
                  << " is not a type that is supported for projection modification";
  }

  DoBuild();
}

void Project::PrepareProjectionEntries() {
  projection_entries_.clear();
  const unsigned year_count = ProjectionYearCount();
  for (unsigned i = 0; i < year_count; ++i) {
    const unsigned year = model_->final_year() + 1 + i;
    auto entry = estimable_map_->find(year);
    if (entry == estimable_map_->end()) entry = estimable_map_->emplace(year, 0.0).first;
    projection_entries_.push_back(&entry->second);
  }
}

void Project::Update(unsigned year) {
  LOG_TRACE();
  if (update_function_ == nullptr) LOG_CODE_ERROR() << "A project is updated before it was built";
  if (years_.empty() || std::find(years_.begin(), years_.end(), year) != years_.end()) {
    DoUpdate();
  } else {
    RestoreOriginalValue();
  }
}

void Project::RestoreOriginalValue() {
  LOG_TRACE();
  LOG_INFO() << "Setting original value to: " << original_value_;
  if (update_function_ == nullptr) LOG_CODE_ERROR() << "A project is restored before it was built";
  (this->*update_function_)(original_value_);
  // The kept value is the one the block validated.
  written_ = nullptr;
}

void Project::Apply(const adouble& value, const char* keyword) {
  if (const std::string* refusal = range_.Refusal(value.value())) {
    LOG_FATAL_P(keyword) << " (" << utilities::ExactText(value.value()) << ") of the project " << label_ << " for "
                         << parameter_ << " in the projection year " << model_->current_year() << " " << *refusal;
  }
  (this->*update_function_)(value);
  written_keyword_ = keyword;
}

void Project::RefuseValueThatBreaksARule() const {
  if (written_ == nullptr) return;
  if (const base::Rule* rule = target_->BrokenRuleReading(written_)) {
    LOG_FATAL_P(written_keyword_) << " (" << utilities::ExactText(written_->value()) << ") of the project " << label_
                                  << " for " << parameter_ << " in the projection year " << model_->current_year()
                                  << " is refused by its block: " << rule->Statement();
  }
}

void Project::SetSingleValue(const adouble& value) {
  *estimable_ = value;
  written_ = estimable_;
}

void Project::SetVectorValue(const adouble& value) {
  estimable_vector_->push_back(value);
  written_ = &estimable_vector_->back();
}

void Project::SetMapValue(const adouble& value) {
  const unsigned year = model_->current_year();
  const std::uint64_t position = std::uint64_t(year) - (std::uint64_t(model_->final_year()) + 1);
  // The projection years were prepared when the project built; any other year is written as a plain map entry.
  adouble* entry = year > model_->final_year() && position < projection_entries_.size() ? projection_entries_[position]
                                                                                        : &(*estimable_map_)[year];
  *entry = value;
  written_ = entry;
}

}  // namespace korvel
