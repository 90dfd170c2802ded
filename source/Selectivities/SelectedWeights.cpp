/*
 * Caches a selectivity's values times the weights at age, and reuses them until Reset or until the
 * weights change.
 */
#include "Selectivities/SelectedWeights.h"

#include "Selectivities/Selectivity.h"

namespace korvel {

const adouble* SelectedWeights::Of(Selectivity& selectivity, const adouble* weights, unsigned first_age,
                                   unsigned count) {
  bool same = worked_out_ && weights_.size() == count;
  // The weights are compared by plain value, so equal numbers from another year reuse the
  // products.
  for (unsigned i = 0; same && i < count; ++i) same = weights[i].value() == weights_[i];
  if (same) return products_.data();

  weights_.resize(count);
  products_.resize(count);
  for (unsigned i = 0; i < count; ++i) {
    weights_[i] = weights[i].value();
    products_[i] = selectivity.GetResult(first_age + i) * weights[i];
  }
  worked_out_ = true;
  return products_.data();
}

}  // namespace korvel
