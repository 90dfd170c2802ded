/*
 * Scores a vector_average penalty in three steps that must come in order: validation turns the
 * method text into an enum once, the build resolves the target values, and each score walks those
 * values to form the average and squares its distance from k. GetScore relies on both earlier
 * steps, on validation for the method and on the build for a non-empty target.
 */
#include "Penalties/Children/VectorAverage.h"

#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace penalties {

VectorAverage::VectorAverage() {
  parameters_.Bind<std::string>("parameter", &parameter_,
                                "The list or yearly map of model values to penalise, named as an estimate's parameter "
                                "(process[recruitment].ycs_values); an index is ignored and every value used");
  parameters_.Bind<std::string>("method", &method_,
                                "What is compared with k: k, the mean of the values; l, the mean of their logarithms; "
                                "m, the logarithm of their mean",
                                "k");
  parameters_.Bind<adouble>("k", &k_, "The value the average should take: the penalty is multiplier x (average - k)^2");
  parameters_.Bind<adouble>("multiplier", &multiplier_, "The factor on the squared difference", 1.0);
}

void VectorAverage::DoValidate() {
  if (method_ == "k")
    method_kind_ = Method::kMean;
  else if (method_ == "l")
    method_kind_ = Method::kMeanOfLogs;
  else if (method_ == "m")
    method_kind_ = Method::kLogOfMean;
  else
    LOG_FATAL_P("method") << ": method " << method_ << " is not one of k, l or m";
}

void VectorAverage::DoBuild() { target_.Resolve(*this, parameter_, KORVEL_CALLER()); }

adouble VectorAverage::GetScore() {
  // Without this check an unset method would fall through to the plain sum and score silently as
  // k.
  if (method_kind_ == Method::kUnvalidated)
    LOG_CODE_ERROR() << "A vector_average penalty is scored before it was validated";
  // The build refused an empty target, so the count is never 0 here.
  const double count = static_cast<double>(target_.size());
  adouble sum = 0.0;
  if (method_kind_ == Method::kMeanOfLogs)
    target_.ForEach([&sum](const adouble& value) { sum += log(value); });
  else
    target_.ForEach([&sum](const adouble& value) { sum += value; });

  // Worked example: values 1 and 3, k 0, multiplier 1. With k the mean is 2 and the score 4; with
  // l it is (0 + 1.0986) / 2 = 0.549, score about 0.30; with m it is log 2 = 0.693, score about
  // 0.48.
  adouble mean = (1.0 / count) * sum;
  if (method_kind_ == Method::kLogOfMean) mean = log(mean);
  adouble distance = mean - k_;
  return multiplier_ * distance * distance;
}

}  // namespace penalties
}  // namespace korvel
