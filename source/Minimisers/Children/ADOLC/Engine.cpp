#include "Minimisers/Children/ADOLC/Engine.h"

#include <adolc/adolc_fatalerror.h>
#include <adolc/drivers/drivers.h>
#include <adolc/taping.h>

#include <cmath>
#include <iostream>
#include <mutex>

#include "Minimisers/Children/ADOLC/Callback.h"
#include "Minimisers/Children/ADOLC/FMM.h"
#include "Minimisers/Children/ADOLC/TapeBuffers.h"
#include "Reports/Report.h"
#include "Utilities/Logging/Logging.h"
#include "Utilities/Math/BoundedTransform.h"

namespace korvel {
namespace minimisers {
namespace adolc {

namespace {
constexpr short kTape = 0;
// Bounds this close together fix the estimate at its lower bound.
constexpr double kFixedWidth = 1e-15;
// The double nearest 1 / 1.57079633, so that the start mapping inverts the bounded transform.
constexpr double kInverseHalfPi = 0.6366197710686018;
// 2 / 1.57079633: dy/dx of the bounded transform is this over (upper - lower) sqrt(1 - (2X - 1)^2).
constexpr double kScaleFactor = 1.273239546190051;

bool Within(double difference) { return difference > -kFixedWidth && difference < kFixedWidth; }

// x kept when at least 1e-15, else 1e-15 / (2 - x / 1e-15): positive and continuous at the threshold.
double SmoothFloor(double x) { return x >= kFixedWidth ? x : kFixedWidth / (2.0 - x / kFixedWidth); }

// Writes a piece of the estimation trace under the report mutex, so that a report written out by the report thread
// at the same moment cannot land in the middle of a line. end_line finishes the line and flushes.
class Trace {
 public:
  explicit Trace(std::ostream& out, bool end_line = true) : lock_(Report::report_mutex), out_(out), end_(end_line) {}
  ~Trace() {
    if (end_) out_ << '\n';
    out_.flush();
  }
  template <typename T>
  Trace& operator<<(const T& value) {
    out_ << value;
    return *this;
  }

 private:
  std::lock_guard<std::mutex> lock_;
  std::ostream& out_;
  bool end_;
};
}  // namespace

adouble Engine::optimise(CallBack& callback, const std::vector<adouble>& start_values,
                         const std::vector<adouble>& lower_bounds, const std::vector<adouble>& upper_bounds,
                         int max_iterations, int max_evaluations, const adouble& gradient_tolerance,
                         std::vector<std::vector<double>>* hessian, bool scale_hessian) {
  const std::size_t parameter_count = start_values.size();
  if (lower_bounds.size() != parameter_count) LOG_CODE_ERROR() << "lower_bounds.size() != parameter_count";
  if (upper_bounds.size() != parameter_count) LOG_CODE_ERROR() << "upper_bounds.size() != parameter_count";
  const int n = static_cast<int>(parameter_count);

  // Standard output with its own, default number format, whatever other code has done to std::cout's.
  std::ostream out(std::cout.rdbuf());

  FMM search(n, max_evaluations, max_iterations, gradient_tolerance.value());
  std::vector<adouble> scaled(n);
  std::vector<adouble> candidates(n);
  adouble penalty = 0.0;
  adouble objective = 0.0;
  std::vector<double> x(n, 0.0);
  std::vector<double> gradient_values(n, 0.0);
  std::vector<double> taped_point(n, 0.0);
  double score = 0.0;

  std::vector<bool> fixed(n);
  for (int i = 0; i < n; ++i) fixed[i] = Within(lower_bounds[i].value() - upper_bounds[i].value());

  {
    Trace line(out);
    line << "Start Values (scaled): ";
    for (int i = 0; i < n; ++i) {
      if ((start_values[i] - lower_bounds[i]).value() < 0.0) LOG_CODE_ERROR() << "start_values[i] < lower_bounds[i]";
      if ((start_values[i] - upper_bounds[i]).value() > 0.0) LOG_CODE_ERROR() << "start_values[i] > upper_bounds[i]";
      if (fixed[i])
        scaled[i] = 0.0;
      else if (Within((start_values[i] - lower_bounds[i]).value()))
        scaled[i] = -1.0;
      else if (Within((start_values[i] - upper_bounds[i]).value()))
        scaled[i] = 1.0;
      else
        scaled[i] = kInverseHalfPi *
                    asin(2.0 * (start_values[i] - lower_bounds[i]) / (upper_bounds[i] - lower_bounds[i]) - 1.0);
      line << scaled[i] << ", ";
    }
  }

  // Fixed estimates sit at their lower bound; the others are mapped from the search's scale into their bounds,
  // adding the penalty for leaving [-1, 1].
  auto map_candidates = [&] {
    for (int i = 0; i < n; ++i) {
      if (fixed[i])
        candidates[i] = lower_bounds[i];
      else
        candidates[i] = utilities::math::BoundedTransform(scaled[i], penalty, lower_bounds[i], upper_bounds[i]);
    }
  };

  TapeBuffers tape(kTape);
  adouble result = 0.0;
  try {
    while (search.status() >= 0) {
      const int status = search.status();
      if (status == FMM::kFunctionWanted || status == FMM::kStart) {
        Trace(out) << "About to trace the objective (model)";
        tape.Start();
        for (int i = 0; i < n; ++i) scaled[i] <<= scaled[i].value();
        penalty = 0.0;
        map_candidates();
        {
          Trace line(out);
          line << "candidates (unscaled): ";
          for (int i = 0; i < n; ++i) line << candidates[i] << ", ";
        }
        Trace(out, false) << "Running Model: Start -->";
        objective = callback(candidates);
        Trace(out) << " End";
        objective += penalty;
        objective >>= score;
        tape.Finish();
        Trace(out) << "Finished objective function call with score = " << score << " (inc Penalty: " << penalty << ")";
      }
      if (status == FMM::kGradientWanted || status == FMM::kStart) {
        Trace(out) << "About to eval gradient";
        {
          Trace line(out);
          line << "adolc_x: ";
          for (int i = 0; i < n; ++i) {
            taped_point[i] = scaled[i].value();
            line << taped_point[i] << ", ";
          }
        }
        int gradient_status = gradient(kTape, n, taped_point.data(), gradient_values.data());
        Trace(out) << "Finished gradient call with status: " << gradient_status;
        Trace line(out);
        line << "gradient: ";
        for (int i = 0; i < n; ++i) line << gradient_values[i] << ", ";
      }

      {
        Trace line(out);
        line << "before: ";
        for (int i = 0; i < n; ++i) {
          x[i] = scaled[i].value();
          line << x[i] << ",";
        }
      }
      search.Iterate(x.data(), score, gradient_values.data());
      {
        Trace line(out);
        line << "after: ";
        for (int i = 0; i < n; ++i) {
          scaled[i] = x[i];
          line << scaled[i] << ", ";
        }
      }
      Trace(out) << "FMM score: " << score;
      Trace(out) << "FMM Result: " << search.status();
    }
    last_tape_ = tape.last_tape();
    tape.Release();

    switch (search.status()) {
      case FMM::kConverged:
        Trace(out) << "VUZ CONVERGENCE";
        break;
      case FMM::kLimitReached:
        Trace(out) << "Max Evaluations";
        break;
      case FMM::kFailed:
        Trace(out) << "Convergence Unclear";
        break;
      default:
        Trace(out) << "UNKNOWN RETURN VALUE: " << search.status();
    }

    // The final run is made where the search stands, its last accepted point: after a limit or a failed line
    // search the last evaluated point is a rejected trial, worse than the point found. The mapping is the one
    // every taped evaluation used, so at a converged point the candidates are those of its last evaluation.
    const std::vector<double>& accepted = search.accepted_point();
    for (int i = 0; i < n; ++i) scaled[i] = accepted[i];
    map_candidates();
    result = callback(candidates);
  } catch (const ::FatalError& error) {
    // Errors of the automatic-differentiation library arrive as its exceptions; the run ends as for any other.
    LOG_FATAL() << "The automatic differentiation library stopped the estimation: " << error.what();
  }

  if (hessian) {
    if (hessian->size() < parameter_count)
      LOG_CODE_ERROR() << "The hessian has " << hessian->size() << " rows for " << parameter_count << " parameters";
    for (int i = 0; i < n; ++i) {
      if ((*hessian)[i].size() < parameter_count)
        LOG_CODE_ERROR() << "The hessian has " << (*hessian)[i].size() << " columns for " << parameter_count
                         << " parameters";
      for (int j = 0; j < n; ++j) {
        double sum = 0.0;
        for (int k = 0; k <= std::min(i, j); ++k)
          sum += static_cast<double>(search.factor_row(i)[k]) * static_cast<double>(search.factor_row(j)[k]);
        (*hessian)[i][j] = sum;
      }
    }
    if (scale_hessian) {
      // The chain rule at a minimum: d2f/dx2 = d2f/dy2 (dy/dx)^2, with dy/dx from the bounded transform.
      std::vector<double> derivative(n, 0.0);
      for (int i = 0; i < n; ++i) {
        const double width = upper_bounds[i].value() - lower_bounds[i].value();
        const double position = (candidates[i].value() - lower_bounds[i].value()) / width;
        const double centred = 2.0 * position - 1.0;
        const double cosine_squared = SmoothFloor(1.0 - centred * centred);
        derivative[i] = kScaleFactor / (width * std::sqrt(cosine_squared));
        // Equal bounds give 0/0: the estimate does not move, so its row and column are 0.
        if (std::isnan(derivative[i])) derivative[i] = 0.0;
      }
      for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) (*hessian)[i][j] *= derivative[i] * derivative[j];
      }
    }
  }

  {
    Trace line(out);
    line << "final: ";
    for (int i = 0; i < n; ++i) line << candidates[i] << ", ";
  }

  result_code_ = search.status() + 2;
  iterations_ = search.iterations();
  evaluations_ = search.evaluations();
  for (int i = 0; i < n; ++i) final_candidates_.push_back(candidates[i]);
  return result;
}

}  // namespace adolc
}  // namespace minimisers
}  // namespace korvel
