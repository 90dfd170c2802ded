// The base of every ageing error: the matrix of probabilities that a fish of each true age is read as each age.
#ifndef KORVEL_AGEINGERRORS_AGEINGERROR_H_
#define KORVEL_AGEINGERRORS_AGEINGERROR_H_

#include "Utilities/Types.h"

#include <vector>

#include "BaseClasses/Object.h"

namespace korvel {

class AgeingError : public base::Object {
 public:
  using Matrix = std::vector<std::vector<adouble>>;

  // Binds the keywords every ageing error accepts: label and type.
  AgeingError();
  ~AgeingError() override = default;

  // Populates the parameters, copies the model's ages, then runs the kind's own checks.
  void Validate();
  // Sizes the matrix to the model's ages, then lets the kind fill it.
  void Build();
  // Recomputes the matrix from the current parameter values.
  void Reset() { DoReset(); }

  // Row i is the true age min_age + i, column j the age read, min_age + j.
  const Matrix& misclassification_matrix() const { return misclassification_matrix_; }

 protected:
  virtual void DoValidate() = 0;
  virtual void DoBuild() = 0;
  virtual void DoReset() = 0;

  unsigned min_age_ = 0;
  unsigned max_age_ = 0;
  bool age_plus_ = false;
  unsigned age_spread_ = 0;
  Matrix misclassification_matrix_;
};

}  // namespace korvel

#endif  // KORVEL_AGEINGERRORS_AGEINGERROR_H_
