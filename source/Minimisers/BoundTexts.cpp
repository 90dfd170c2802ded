/*
 * Writes an estimate's value and one of its bounds as texts that tell the two apart, and, where
 * the estimate has a transformation, also keeps that scale's name and the untransformed value and
 * bound, told apart in turn. The three scale suffixes share Scale, so each is empty exactly when
 * no scale name was kept.
 */
#include "Minimisers/BoundTexts.h"

#include <tuple>

#include "Estimates/Estimate.h"
#include "Utilities/To.h"

namespace korvel {
namespace minimisers {

BoundTexts::BoundTexts(const Estimate* estimate, double value, double bound) {
  std::tie(value_, bound_) = utilities::DistinctTexts(value, bound);
  // No estimate, or one without a transformation, leaves scale_ empty and the model texts unset,
  // so every suffix comes out empty.
  if (estimate == nullptr || !estimate->transformation()) return;
  scale_ = estimate->scale_name();
  estimates::Transformation& transformation = *estimate->transformation();
  std::tie(model_value_, model_bound_) =
      utilities::DistinctTexts(transformation.Untransform(value).value(), transformation.Untransform(bound).value());
}

std::string BoundTexts::Scale(const std::string& model_values) const {
  if (scale_.empty()) return "";
  return " on the " + scale_ + " scale, " + model_values + " in the model";
}

std::string BoundTexts::ValueScale() const { return Scale(model_value_); }
std::string BoundTexts::BoundScale() const { return Scale(model_bound_); }
std::string BoundTexts::BothScale() const { return Scale(model_value_ + " and " + model_bound_); }

}  // namespace minimisers
}  // namespace korvel
