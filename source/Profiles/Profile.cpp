/*
 * Holds one model value at evenly spaced points from lower_bound to upper_bound, while a search
 * moves everything else. Build finds the value and checks both bounds, in this order: against the
 * range its object accepts, against its estimate's bounds when it is estimated, and against its
 * block's rules with every other estimate free to move. Last, Build keeps the value as it stood.
 * MoveToPoint then writes point k into the value, and RestoreOriginalValue puts the kept value
 * back. Both need Build to have found the target first.
 */
#include "Profiles/Profile.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Estimates/BlockRules.h"
#include "Estimates/Manager.h"
#include "ObjectsFinder/ObjectsFinder.h"
#include "Utilities/Logging/Logging.h"
#include "Utilities/To.h"

namespace korvel {

Profile::Profile() {
  parameters_.Bind<std::string>(
      "label", &label_, "The profile's name; with no parameter line, the value to profile, written as parameter is");
  parameters_.Bind<unsigned>("steps", &steps_,
                             "The number of points between lower_bound and upper_bound, at most 1000: steps 3 gives "
                             "five points, the bounds included");
  parameters_.Bind<adouble>(
      "lower_bound", &lower_bound_,
      "The first point of the profile; for an estimated value within its estimate's bounds, on their scale");
  parameters_.Bind<adouble>(
      "upper_bound", &upper_bound_,
      "The last point of the profile; for an estimated value within its estimate's bounds, on their scale");
  parameters_.Bind<std::string>("parameter", &parameter_,
                                "The single model value profiled, named as an estimate's parameter (one element of a "
                                "list by its position from 1, of a map by its key); the label when not given",
                                "");
}

void Profile::Validate() {
  parameters_.Populate();
  // Checked after the parameters are filled and before any point is found, since each point costs
  // a whole search.
  if (steps_ > kMaxSteps) {
    LOG_FATAL_P("steps") << " (" << steps_ << ") is more than " << kMaxSteps
                         << ", the most points a profile may take between its bounds: each point is a whole search";
  }
}

void Profile::Build() {
  // Without a parameter line, the label is taken as the name of the value.
  if (parameter_.empty()) ObjectsFinder::TakeLabelAsParameter(*this, parameter_);
  ObjectsFinder::Target found =
      ObjectsFinder::FindTarget(*this, parameter_, ObjectsFinder::Naming::kCanonical, KORVEL_CALLER());
  target_ = ObjectsFinder::SingleValue(*this, found, KORVEL_CALLER());

  // Every point lies between the two bounds, so bounds that the value's object accepts make every point one too.
  range_ = found.object->GetEstimableRange(found.estimable);
  const Bounds bounds = {{{"lower_bound", lower_bound_.value()}, {"upper_bound", upper_bound_.value()}}};
  for (const auto& bound : bounds) {
    // A null refusal means the object accepts the bound.
    if (const std::string* refusal = range_.Refusal(bound.second)) {
      LOG_FATAL_P(bound.first) << " (" << utilities::ExactText(bound.second) << ") of the profile of " << parameter_
                               << " " << *refusal;
    }
  }

  // An estimated value is held by switching its estimate off; its points must be values the estimate may take.
  estimate_ = estimates::Manager::Instance().EstimateOf(target_);
  if (estimate_) {
    for (const auto& bound : bounds) {
      // An empty fault means the bound lies within the estimate's bounds.
      const std::string fault = estimate_->BoundsFault(bound.second);
      if (fault.empty()) continue;
      const std::shared_ptr<estimates::Transformation>& transformation = estimate_->transformation();
      // With no transformation the estimate's bounds are already on the value's own scale, so the
      // fault alone says enough.
      if (!transformation)
        LOG_FATAL_P(bound.first) << " (" << bound.second << ") of the profile of " << parameter_ << fault;
      // A profile steps the value itself, where its estimate searches the transformed value: bounds copied from the
      // estimate are on the wrong scale.
      const double lower = transformation->Untransform(estimate_->lower_bound()).value();
      const double upper = transformation->Untransform(estimate_->upper_bound()).value();
      // The untransformed bounds are printed through min and max, so they read low to high even
      // when the transformation reverses their order.
      LOG_FATAL_P(bound.first) << " (" << bound.second << ") of the profile of " << parameter_
                               << " lies outside the values its estimate may take. A profile's bounds are values of "
                               << parameter_ << " itself, and its estimate's bounds, "
                               << estimate_->lower_bound().value() << " to " << estimate_->upper_bound().value()
                               << " on the " << estimate_->scale_name() << " scale, are " << std::min(lower, upper)
                               << " to " << std::max(lower, upper) << " as values of " << parameter_;
    }
  }
  RefuseBoundsThatBreakARule(*found.object, bounds);
  // Kept only after every check has passed, so RestoreOriginalValue returns the value as
  // configured.
  original_value_ = *target_;
}

void Profile::RefuseBoundsThatBreakARule(const base::Object& owner, const Bounds& bounds) {
  // The profiled value is held while every other estimate moves within its bounds.
  std::vector<Estimate*> moving;
  // The profiled value's own estimate is held fixed; when the value is not estimated, estimate_ is
  // null and every estimate moves.
  for (const std::shared_ptr<Estimate>& estimate : estimates::Manager::Instance().objects()) {
    if (estimate != estimate_) moving.push_back(estimate.get());
  }
  std::vector<estimates::TriedValue> at_bound = {{target_, 0.0}};
  for (const auto& bound : bounds) {
    // Each bound in turn is tried as the held value, on the one entry for the target.
    at_bound.front().value = bound.second;
    const estimates::BrokenRule broken =
        estimates::AtTriedValues(at_bound, [&] { return estimates::FirstUnreachableRule(target_, owner, moving); });
    if (broken.rule == nullptr) continue;
    // No moving estimate in the result means the block refuses the bound by itself; otherwise the
    // message names the estimates whose bounds block the way.
    LOG_FATAL_P(bound.first) << " (" << utilities::ExactText(bound.second) << ") of the profile of " << parameter_
                             << (broken.estimates.empty()
                                     ? " is refused by its block: "
                                     : ", with the bounds of " + estimates::EstimatesOf(broken.estimates) +
                                           ", lets the search reach no value that its block accepts; nearest to it: ")
                             << broken.statement;
  }
}

void Profile::MoveToPoint(std::uint64_t k) {
  if (target_ == nullptr) LOG_CODE_ERROR() << "The profile " << label_ << " is stepped before it was built";
  // With steps 3 there are five points, and t is k/4. For bounds 0 and 2, point k = 1 is 0.5. The
  // last point takes upper_bound exactly, so rounding in the weighted sum cannot overshoot it.
  const bool last = k + 1 >= points();
  const double t = static_cast<double>(k) / (static_cast<double>(steps_) + 1.0);
  const double point = last ? upper_bound_.value() : (1.0 - t) * lower_bound_.value() + t * upper_bound_.value();
  // An error at the first or last point is blamed on that bound; any point between is blamed on
  // steps.
  const char* keyword = k == 0 ? "lower_bound" : last ? "upper_bound" : "steps";
  const std::string* refusal = range_.Refusal(point);
  // A point can be out of range, or not finite even when both bounds are finite, so both are
  // checked before it is written.
  if (refusal != nullptr || !std::isfinite(point)) {
    LOG_FATAL_P(keyword) << ": point " << k + 1 << " of " << points() << " of the profile of " << parameter_ << " ("
                         << utilities::ExactText(point) << ") "
                         << (refusal != nullptr ? *refusal : std::string("is not finite"));
  }
  *target_ = point;
}

std::string Profile::PointText(std::uint64_t k) const {
  // Reads the value as it now stands, so this describes point k only after MoveToPoint(k).
  return "point " + std::to_string(k + 1) + " of " + std::to_string(points()) + " of the profile " + label_ +
         ", with " + parameter_ + " held at " + utilities::ExactText(target_->value());
}

void Profile::RestoreOriginalValue() {
  if (target_ == nullptr) LOG_CODE_ERROR() << "The profile " << label_ << " is restored before it was built";
  *target_ = original_value_;
}

}  // namespace korvel
