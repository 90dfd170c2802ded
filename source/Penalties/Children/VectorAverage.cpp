#include "Penalties/Children/VectorAverage.h"

#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace penalties {

VectorAverage::VectorAverage() {
  parameters_.Bind<std::string>("parameter", &parameter_, "Label of the estimate to generate penalty on");
  parameters_.Bind<std::string>("method", &method_, "What calculation method to use (k, l, m)", "k");
  parameters_.Bind<adouble>("k", &k_, "K Value to use in the calculation");
  parameters_.Bind<adouble>("multiplier", &multiplier_, "Multiplier for the penalty amount", 1.0);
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
  if (method_kind_ == Method::kUnvalidated)
    LOG_CODE_ERROR() << "A vector_average penalty is scored before it was validated";
  // The build refused an empty target, so the count is never 0 here.
  const double count = static_cast<double>(target_.size());
  adouble sum = 0.0;
  if (method_kind_ == Method::kMeanOfLogs)
    target_.ForEach([&sum](const adouble& value) { sum += log(value); });
  else
    target_.ForEach([&sum](const adouble& value) { sum += value; });

  adouble mean = (1.0 / count) * sum;
  if (method_kind_ == Method::kLogOfMean) mean = log(mean);
  adouble distance = mean - k_;
  return multiplier_ * distance * distance;
}

}  // namespace penalties
}  // namespace korvel
