/*
 * Checks one model value against an expected value in each listed year, after a chosen time step.
 * Validation packs the expected values into a table indexed from the earliest listed year. The
 * build subscribes the assert to the time step in each listed year and resolves the value's
 * address once, so Execute only indexes the table and compares.
 */
#include "Asserts/Children/Estimable.h"

#include <algorithm>

#include "Model/Model.h"
#include "ObjectsFinder/ObjectsFinder.h"
#include "TimeSteps/Manager.h"
#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace asserts {

Estimable::Estimable() {
  parameters_.Bind<std::string>("parameter", &parameter_,
                                "The single model value checked, named as an estimate's parameter (one element of a "
                                "list by its position from 1); the label when not given",
                                "");
  parameters_.Bind<unsigned>("years", &years_,
                             "The years in which the value is checked, each a model or projection year, one per value",
                             parameterlist::Presence::kRequired);
  parameters_.Bind<std::string>("time_step", &time_step_label_, "The time step after which the value is checked");
  parameters_.Bind<double>(
      "values", &values_, "The value expected in each of the years; any difference ends the run with an assert failure",
      parameterlist::Presence::kRequired);
}

void Estimable::DoValidate() {
  // With no parameter keyword, the name of the value is taken from the assert's label.
  if (parameter_.empty()) ObjectsFinder::TakeLabelAsParameter(*this, parameter_);

  if (years_.size() != values_.size()) {
    LOG_FATAL_P("years") << " count (" << years_.size() << ") must match the number of values provided ("
                         << values_.size() << ")";
  }

  // The model years, then the projection years when the projection reaches beyond the final year.
  const Model& model = *Model::Instance();
  // For example, start 1990, final 2010 and projection final 2015 accept the years 1990 to 2015.
  const unsigned last_year = std::max(model.final_year(), model.projection_final_year());
  for (unsigned year : years_) {
    if (year < model.start_year() || year > last_year)
      LOG_FATAL_P("years") << "(" << year << ") is not a valid year in the model.";
  }

  // Example: years 2001, 2003, 2001 with values 5, 6, 7 give first_year_ 2001, a span of 3 and the
  // table {7, 0, 6}. The repeated year keeps its last value. The unlisted 2002 holds 0, but no
  // subscription is made for that year.
  first_year_ = *std::min_element(years_.begin(), years_.end());
  const unsigned span = *std::max_element(years_.begin(), years_.end()) - first_year_ + 1;
  expected_values_.assign(span, 0.0);
  for (std::size_t i = 0; i < years_.size(); ++i) expected_values_[years_[i] - first_year_] = values_[i];
}

void Estimable::DoBuild() {
  std::shared_ptr<TimeStep> time_step = timesteps::Manager::Instance().GetTimeStep(time_step_label_);
  // An unknown label ends the run, and the message names the time steps that exist.
  if (!time_step) {
    LOG_FATAL_P("time_step") << ObjectsFinder::NamesNo("time step", time_step_label_,
                                                       timesteps::Manager::Instance().labels());
  }
  // A year listed twice subscribes twice, so its check runs twice.
  for (unsigned year : years_) time_step->Subscribe(shared_from_this(), year);

  // The value's address is found once here, so that Execute reads the value as it stands after the
  // time step without another look-up.
  ObjectsFinder::Target found = ObjectsFinder::Find(parameter_);
  ObjectsFinder::RequireObject(*this, found, parameter_, KORVEL_CALLER());
  target_ = ObjectsFinder::SingleValue(*this, found, KORVEL_CALLER());
}

void Estimable::Execute() {
  const unsigned year = Model::Instance()->current_year();
  // The first test comes before the unsigned subtraction, so year - first_year_ is only formed
  // when it cannot wrap.
  if (year < first_year_ || year - first_year_ >= expected_values_.size())
    LOG_CODE_ERROR() << "The assert " << label_ << " ran in the year " << year << ", which it does not check";
  const double expected = expected_values_[year - first_year_];
  // Exact: any difference at all is a failure.
  if (target_->value() - expected != 0.0) {
    LOG_FATAL() << location() << ": Assert Failure: Estimable: " << parameter_ << " "
                << Mismatch(target_->value(), expected);
  }
}

}  // namespace asserts
}  // namespace korvel
