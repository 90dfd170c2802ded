// A function of the candidates that stands in for the model in the tests of the minimiser's searches.
#ifndef KORVEL_TESTS_UNIT_MINIMISERS_CHILDREN_ADOLC_FUNCTIONCALLBACK_H_
#define KORVEL_TESTS_UNIT_MINIMISERS_CHILDREN_ADOLC_FUNCTIONCALLBACK_H_

#include "Utilities/Types.h"

#include <functional>
#include <utility>
#include <vector>

#include "Minimisers/Children/ADOLC/Callback.h"

namespace korvel {
namespace minimisers {
namespace adolc {

using Candidates = std::vector<adouble>;

// Evaluates a function of the candidates in place of the model, and remembers every call: each tape recorded, and
// the final run. With each_run_read, every function value records a tape, as for a model whose runs a report reads.
class FunctionCallBack : public CallBack {
 public:
  explicit FunctionCallBack(std::function<adouble(const Candidates&)> function) : function_(std::move(function)) {}
  bool EachRunIsRead() const override { return each_run_read; }
  adouble operator()(const Candidates& candidates) override {
    std::vector<double> values;
    for (const adouble& candidate : candidates) values.push_back(candidate.value());
    calls.push_back(values);
    adouble result = function_(candidates);
    results.push_back(result.value());
    return result;
  }

  std::vector<std::vector<double>> calls;
  std::vector<double> results;
  bool each_run_read = false;

 private:
  std::function<adouble(const Candidates&)> function_;
};

}  // namespace adolc
}  // namespace minimisers
}  // namespace korvel

#endif  // KORVEL_TESTS_UNIT_MINIMISERS_CHILDREN_ADOLC_FUNCTIONCALLBACK_H_
