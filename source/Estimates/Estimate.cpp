/*
 * Holds the part every estimate shares. The constructor binds the block's keywords; Validate
 * converts them and refuses bounds, transformations and start values that the target or the prior
 * cannot take; and the value accessors move numbers between the minimiser's scale and the model's.
 * The bounds are given on the transformed scale, so each check first maps them back through the
 * transformation (ModelEnds). It then tests the results against the target's range and after that
 * against the values the prior can score. The transformation exists only once Validate has run, so
 * before that every accessor works on the model's scale.
 */
#include "Estimates/Estimate.h"

#include <cmath>
#include <limits>
#include <sstream>
#include <utility>

#include "Estimates/Transformations/Factory.h"
#include "ObjectsFinder/ObjectsFinder.h"
#include "Utilities/Logging/Logging.h"
#include "Utilities/To.h"

namespace korvel {

Estimate::Estimate() {
  // The empty-string defaults let label and parameter be left out. type, lower_bound and
  // upper_bound are bound with no default, so a block must give all three.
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
      "The lowest value the search may give the estimate, on the scale of its transformation when it has one; every "
      "value between the bounds must be one the target accepts and the prior can score, or a bound where the "
      "prior's score rises without limit, as a lognormal prior's does at 0, never one where it falls without limit, "
      "as a uniform_log prior's does at 0");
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

// Binds the keyword as a required value and records it in binding order, so that a creator can
// build one list of values per prior keyword.
void Estimate::BindPrior(const std::string& keyword, adouble* value, const std::string& description) {
  parameters_.Bind<adouble>(keyword, value, description);
  prior_keywords_.push_back({keyword, description});
}

void Estimate::Validate() {
  // Populate must come first, because the defaulting and every check below read the converted
  // members.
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
    // transformation_ stays empty for a name the factory does not know, which is refused next.
    // Only a set transformation_ switches GetValue, SetValue and the checks to the transformed
    // scale.
    transformation_ = estimates::transformations::Factory::Create(transformation_names_[0]);
    if (!transformation_) {
      LOG_FATAL_P("transformation") << ": transformation " << transformation_names_[0]
                                    << " is not one of log, inverse or sqrt";
    }
    // The start value is checked only when there is a transformation; without one the minimiser
    // sees the value as it is.
    RefuseStartValueOffTheScale();
  }
  // The range default accepts every value, so this check passes for a target whose object
  // registered no range.
  CheckBoundsAgainstRange(range_);
  DoValidate();
  // A prior's parameters are checked first: they give the values it can score.
  const base::Range scored = ScoredValues();
  CheckBoundsAgainstRange(scored);
}

void Estimate::RefuseStartValueOffTheScale() const {
  if (target_ == nullptr) LOG_CODE_ERROR() << "The estimate " << label_ << " validates before it has a target";
  const double start = target_->value();
  const double scaled = transformation_->Transform(start).value();
  // isfinite refuses both infinities and NaN.
  if (std::isfinite(scaled)) return;
  // Where the value itself is written, which is where it is wrong.
  std::string written;
  // The owner's parameters are looked up by the estimable name, not by the full parameter text, so
  // the location is the line in the owner's block that set the start value. With no owner, or no
  // such line, the message is written without a location.
  const std::string estimable = ObjectsFinder::Find(parameter_).estimable;
  if (owner_ != nullptr && owner_->parameters().Get(estimable))
    written = " (" + owner_->parameters().location(estimable) + ")";
  LOG_FATAL_P("transformation") << ": " << transformation_names_[0] << " cannot take the start value of " << parameter_
                                << ", " << utilities::ExactText(start) << written << ", which is "
                                << utilities::NonFiniteText(scaled) << " on the " << transformation_names_[0]
                                << " scale the search starts from: " << transformation_->Domain();
}

std::vector<Estimate::ModelEnd> Estimate::ModelEnds() const {
  const double lower = lower_bound_.value();
  const double upper = upper_bound_.value();
  // The two bound entries always come first, so ends is never empty and ends[0] is the image of
  // the lower bound.
  std::vector<ModelEnd> ends = {{"lower_bound", lower, ModelValue(lower), ModelEnd::kBound},
                                {"upper_bound", upper, ModelValue(upper), ModelEnd::kBound}};
  if (!transformation_) return ends;
  // With bounds on both sides of 0 the search passes through 0, and its image may lie beyond both
  // bounds' images; that entry is charged to lower_bound. Example: bounds of -1 and 2 add the
  // entry ModelValue(0).
  if (lower < 0.0 && upper > 0.0) ends.push_back({"lower_bound", lower, ModelValue(0.0), ModelEnd::kZero});
  // Each side of 0 that the bounds reach adds an infinity, charged to the bound that would have to
  // move past 0 to remove it. Bounds of 0 and 2 add only +infinity, under lower_bound; -1 and 0
  // add only -infinity, under upper_bound; -1 and 2 add both.
  if (transformation_->LimitlessBesideZero()) {
    const double infinity = std::numeric_limits<double>::infinity();
    if (lower <= 0.0 && upper > 0.0) ends.push_back({"lower_bound", lower, infinity, ModelEnd::kBesideZero});
    if (lower < 0.0 && upper >= 0.0) ends.push_back({"upper_bound", upper, -infinity, ModelEnd::kBesideZero});
  }
  return ends;
}

base::Rule::Span Estimate::ModelSpan() const {
  const std::vector<ModelEnd> ends = ModelEnds();
  // Starts from the image of the lower bound and widens over every entry, infinities included, so
  // the span can be unbounded.
  base::Rule::Span span = {ends[0].value, ends[0].value};
  for (const ModelEnd& end : ends) {
    if (end.value < span.lowest) span.lowest = end.value;
    if (end.value > span.highest) span.highest = end.value;
  }
  return span;
}

void Estimate::CheckBoundsAgainstRange(const base::Range& range) const {
  for (const ModelEnd& end : ModelEnds()) {
    // Refusal gives null for an accepted value, and otherwise the words that end the message.
    const std::string* refusal = range.Refusal(end.value);
    if (refusal == nullptr) continue;
    std::ostringstream where;
    where << " (" << utilities::ExactText(end.bound);
    if (transformation_) where << " on the " << transformation_names_[0] << " scale";
    // The message starts from the bound as written. For a transformed bound it adds the model
    // value the bound maps to; a zero entry explains the pass through 0, and a beside-zero entry
    // names the side of 0 that gives values without limit.
    if (end.kind == ModelEnd::kBound && transformation_) where << ", so " << utilities::ExactText(end.value);
    if (end.kind == ModelEnd::kZero) {
      where << ", below the 0 that the search passes on its way to upper_bound, which gives "
            << utilities::ExactText(end.value);
    }
    if (end.kind == ModelEnd::kBesideZero)
      where << (end.value > 0.0 ? ": just above 0" : ": just below 0") << " the search gives values without limit";
    LOG_FATAL_P(end.keyword) << where.str() << ") of the estimate of " << parameter_ << " " << *refusal;
  }
}

base::Range Estimate::ValuesAboveZero(bool wall_at_zero) const {
  const std::string words = "is outside the values its " + type_ + " prior can score: log(x) needs x above 0.0";
  // With the wall, a bound of exactly 0 passes, but values below 0 are still refused.
  if (wall_at_zero)
    return base::Range::AtLeast(0.0, words + ", or a bound at 0 itself, where the score rises without limit");
  // Without the wall, 0 is refused in words of its own, because the score falls without limit
  // toward it.
  return base::Range::Above(0.0, words)
      .WithWordsAtLowerEnd("is where its " + type_ +
                           " prior's score, log(x), falls without limit, so a search would head for it: the "
                           "bounds must keep x above 0.0");
}

// Needs the target set first. Before Validate this returns the target's own value.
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

// The same mapping as SetValue, but on a plain double, so the bound checks can see where a bound
// lands without writing into the target.
double Estimate::ModelValue(double value) const {
  return transformation_ ? transformation_->Untransform(value).value() : value;
}

// Evaluated at the target's model-scale value. It is 0 without a transformation, so callers can
// always subtract it.
double Estimate::LogJacobian() const { return transformation_ ? transformation_->LogJacobian(target_->value()) : 0.0; }

std::string Estimate::BoundsFault(double value) const {
  // Maps the model value onto the bounds' scale, then compares it with both bounds inclusive.
  // Example: with no transformation, bounds 0 to 1 and a value of 1.5 give " lies outside the
  // bounds of its estimate (0 to 1)". A NaN fails both comparisons, so it gets a message too.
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
