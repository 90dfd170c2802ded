// A selectivity's value at each model age times the mean weight at that age: what a biomass sums the numbers at
// age against. Summed against these, each number costs the tape one operation, which multiplies and adds at once,
// where the number times the selectivity times the weight costs two.
#ifndef KORVEL_SELECTIVITIES_SELECTEDWEIGHTS_H_
#define KORVEL_SELECTIVITIES_SELECTEDWEIGHTS_H_

#include "Utilities/Types.h"

#include <vector>

namespace korvel {

class Selectivity;

class SelectedWeights {
 public:
  // Forgets the products, whose selectivity values are those of the last run of the model (or were changed since).
  void Reset() { worked_out_ = false; }

  // The products at the count model ages from first_age on, the youngest first: the selectivity's value at each
  // age times weights[i], the mean weight at age first_age + i. Worked out on the first use after Reset, and again
  // where the weights differ from those they were worked out with (those of another year or time step).
  const adouble* Of(Selectivity& selectivity, const adouble* weights, unsigned first_age, unsigned count);

 private:
  bool worked_out_ = false;
  std::vector<double> weights_;
  std::vector<adouble> products_;
};

}  // namespace korvel

#endif  // KORVEL_SELECTIVITIES_SELECTEDWEIGHTS_H_
