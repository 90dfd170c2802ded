#include "Reports/Children/Selectivity.h"

#include <cstdint>

#include "Model/Model.h"
#include "ObjectsFinder/ObjectsFinder.h"
#include "Selectivities/Manager.h"
#include "Selectivities/Selectivity.h"
#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace reports {

Selectivity::Selectivity() {
  run_mode_ = RunMode::kBasic | RunMode::kProjection;
  model_state_ = State::kFinalise;
  parameters_.Bind<std::string>("selectivity", &selectivity_label_,
                                "The label of the selectivity whose values at age the report writes");
}

void Selectivity::DoBuild() {
  selectivity_ = selectivities::Manager::Instance().GetSelectivity(selectivity_label_);
  if (!selectivity_) {
    LOG_FATAL_P("selectivity") << ObjectsFinder::NamesNo("selectivity", selectivity_label_,
                                                         selectivities::Manager::Instance().labels());
  }
}

void Selectivity::DoExecute() {
  cache_ << "[" << label_ << "]\n";
  cache_ << "report.type: selectivity\n";
  cache_ << "selectivity.label: " << selectivity_->label() << "\n";
  // The parameter list is ordered by label, so "label" and "type" fall among the curve's own parameters.
  for (const auto& entry : selectivity_->parameters().parameters()) {
    cache_ << "selectivity." << entry.first << " ";
    for (const std::string& value : entry.second->values()) cache_ << value << " ";
    cache_ << "\n";
  }
  cache_ << "Age Value\n";
  const std::shared_ptr<Model>& model = Model::Instance();
  // Counted in 64 bits, so that a maximum age of 4294967295 still ends the table.
  for (std::uint64_t age = model->min_age(); age <= model->max_age(); ++age)
    cache_ << age << " " << selectivity_->GetResult(static_cast<unsigned>(age)) << "\n";
  ready_for_writing_ = true;
}

}  // namespace reports
}  // namespace korvel
