#include "Estimates/Estimate.h"

#include <sstream>
#include <utility>

#include "Estimates/Transformations/Factory.h"
#include "Utilities/Logging/Logging.h"
#include "Utilities/To.h"

namespace korvel {

Estimate::Estimate() {
  parameters_.Bind<std::string>("label", &label_,
                                "The value to estimate, written as parameter is, when the block has no parameter line; "
                                "otherwise a name of the block's own",
                                "");
  parameters_.Bind<std::string>("type", &type_, "The prior, one of the sub-types that korvel -q estimate lists");
  parameters_.Bind<std::string>("parameter", &parameter_,
                                "The model value or values to estimate: object_type[label].estimable, with the object "
                                "types process, catchability and selectivity and an optional index from 1 in "
                                "parentheses (process[recruitment].ycs_values(25:34)); the label when not given",
                                "");
  parameters_.Bind<adouble>(
      "lower_bound", &lower_bound_,
      "The lowest value the search may give the estimate, on the scale of its transformation when it has one");
  parameters_.Bind<adouble>("upper_bound", &upper_bound_,
                            "The highest value the search may give the estimate, on the scale of its transformation "
                            "when it has one; at least lower_bound");
  parameters_.Bind<std::string>("prior", &prior_, "Accepted and kept, but no run reads it: the prior is the type", "");
  parameters_.Bind<std::string>("same", &same_,
                                "Accepted and kept, but no run reads it: it ties no other value to the estimate",
                                parameterlist::Presence::kOptional);
  parameters_.Bind<unsigned>("estimation_phase", &estimation_phase_, "Accepted and kept, but no run reads it", 1u);
  parameters_.Bind<bool>(
      "mcmc", &mcmc_, "true, the default, holds the estimate at its value in MCMC; false lets the chain move it", true);
  parameters_.Bind<std::string>(
      "transformation", &transformation_names_,
      "The scale on which the search moves the value: log, sqrt or inverse; the bounds are on that scale",
      parameterlist::Presence::kOptional);
}

void Estimate::BindPrior(const std::string& keyword, adouble* value, const std::string& description) {
  parameters_.Bind<adouble>(keyword, value, description);
  prior_keywords_.push_back({keyword, description});
}

void Estimate::Validate() {
  parameters_.Populate();
  if (parameter_.empty()) parameter_ = label_;
  // Equal bounds are allowed: they hold the value where it is. The bounds are on the scale the minimiser works on,
  // so a transformed estimate's bounds are transformed values.
  if (lower_bound_.value() > upper_bound_.value()) {
    LOG_FATAL_P("lower_bound") << ": lower_bound (" << lower_bound_.value() << ") cannot be greater than upper_bound ("
                               << upper_bound_.value() << ") for the estimate " << label_;
  }
  // Only the first name counts.
  if (!transformation_names_.empty()) {
    transformation_ = estimates::transformations::Factory::Create(transformation_names_[0]);
    if (!transformation_) {
      LOG_FATAL_P("transformation") << ": transformation " << transformation_names_[0]
                                    << " is not one of log, inverse or sqrt";
    }
  }
  CheckBoundsAgainstRange();
  DoValidate();
}

void Estimate::CheckBoundsAgainstRange() const {
  const std::pair<const char*, double> bounds[] = {{"lower_bound", lower_bound_.value()},
                                                   {"upper_bound", upper_bound_.value()}};
  for (const auto& bound : bounds) {
    const double value = bound.second;
    const double model_value = transformation_ ? transformation_->Untransform(value).value() : value;
    const std::string* refusal = range_.Refusal(model_value);
    if (refusal == nullptr) continue;
    if (transformation_) {
      LOG_FATAL_P(bound.first) << " (" << utilities::ExactText(value) << " on the " << transformation_names_[0]
                               << " scale, so " << utilities::ExactText(model_value) << ") of the estimate of "
                               << parameter_ << " " << *refusal;
    }
    LOG_FATAL_P(bound.first) << " (" << utilities::ExactText(value) << ") of the estimate of " << parameter_ << " "
                             << *refusal;
  }
  if (!transformation_ || !(bounds[0].second < 0.0 && bounds[1].second > 0.0)) return;
  const double at_zero = transformation_->Untransform(0.0).value();
  if (const std::string* refusal = range_.Refusal(at_zero)) {
    LOG_FATAL_P("lower_bound") << " (" << utilities::ExactText(bounds[0].second) << " on the "
                               << transformation_names_[0]
                               << " scale, below the 0 that the search passes on its way to upper_bound, which gives "
                               << utilities::ExactText(at_zero) << ") of the estimate of " << parameter_ << " "
                               << *refusal;
  }
}

adouble Estimate::GetValue() {
  if (transformation_) return transformation_->Transform(*target_);
  return *target_;
}

void Estimate::SetValue(const adouble& value) {
  if (transformation_)
    *target_ = transformation_->Untransform(value);
  else
    *target_ = value;
}

double Estimate::LogJacobian() const { return transformation_ ? transformation_->LogJacobian(target_->value()) : 0.0; }

std::string Estimate::BoundsFault(double value) const {
  const double scaled = transformation_ ? transformation_->Transform(value).value() : value;
  const double lower = lower_bound_.value();
  const double upper = upper_bound_.value();
  if (scaled >= lower && scaled <= upper) return "";
  std::ostringstream fault;
  if (transformation_) {
    fault << " is " << scaled << " on the " << transformation_names_[0]
          << " scale its estimate's bounds are given on, outside them (" << lower << " to " << upper << ")";
  } else {
    fault << " lies outside the bounds of its estimate (" << lower << " to " << upper << ")";
  }
  return fault.str();
}

}  // namespace korvel
