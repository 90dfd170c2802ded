#include "AgeingErrors/AgeingError.h"

#include "Model/Model.h"

namespace korvel {

AgeingError::AgeingError() {
  parameters_.Bind<std::string>("label", &label_, "Label");
  parameters_.Bind<std::string>("type", &type_, "Type");
}

void AgeingError::Validate() {
  parameters_.Populate();
  const std::shared_ptr<Model>& model = Model::Instance();
  min_age_ = model->min_age();
  max_age_ = model->max_age();
  age_plus_ = model->age_plus();
  age_spread_ = model->age_spread();
  DoValidate();
}

void AgeingError::Build() {
  // Resizing keeps the cells a previous build left and adds new ones as 0.
  misclassification_matrix_.resize(age_spread_);
  for (std::vector<adouble>& row : misclassification_matrix_) row.resize(age_spread_, adouble(0.0));
  DoBuild();
}

}  // namespace korvel
