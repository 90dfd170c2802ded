/*
 * Writes a block for each registered derived quantity at the finalise state of a basic or
 * projection run. Each initialisation phase's values go on one line, followed by one "year =
 * value" line per year. The text builds up in cache_ and is marked ready only after every quantity
 * has been written.
 */
#include "Reports/Children/DerivedQuantity.h"

#include <map>
#include <memory>
#include <vector>

#include "DerivedQuantities/Manager.h"
#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace reports {

DerivedQuantity::DerivedQuantity() {
  run_mode_ = RunMode::kBasic | RunMode::kProjection;
  model_state_ = State::kFinalise;
}

void DerivedQuantity::DoExecute() {
  LOG_TRACE();
  cache_ << "derived_quantity: " << label_ << "\n";
  for (const std::shared_ptr<korvel::DerivedQuantity>& quantity : derivedquantities::Manager::Instance().objects()) {
    cache_ << "derived quantity: " << quantity->label() << "\n";

    // Plain values: these lines carry no "(a)".
    const std::vector<std::vector<adouble>> phases = quantity->initialisation_values();
    // Phases are numbered from 0, and a quantity with no phases writes no Init lines at all.
    for (unsigned phase = 0; phase < phases.size(); ++phase) {
      cache_ << "Init phase: " << phase << " = ";
      for (const adouble& value : phases[phase]) cache_ << value.value() << " ";
      cache_ << "\n";
    }

    cache_ << "Values [Year = Value]:\n";
    for (const auto& year_value : quantity->values())
      cache_ << year_value.first << " = " << year_value.second.value() << "\n";
  }
  ready_for_writing_ = true;
}

}  // namespace reports
}  // namespace korvel
