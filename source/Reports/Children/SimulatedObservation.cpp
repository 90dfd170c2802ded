/*
 * Rewrites one observation as a configuration block after each simulation iteration, with its
 * observed values replaced by the simulated ones held in its comparisons. DoBuild resolves the
 * label. DoExecute writes commented header lines, the @observation line, the block's parameters in
 * label order with some dropped or replaced, then the obs and error_value lines built from the
 * comparisons. The text ends with "#end", so the base report's end tag is turned off.
 */
#include "Reports/Children/SimulatedObservation.h"

#include <vector>

#include "ObjectsFinder/ObjectsFinder.h"
#include "Observations/Manager.h"
#include "Observations/Observation.h"
#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace reports {

SimulatedObservation::SimulatedObservation() {
  run_mode_ = RunMode::kSimulation;
  model_state_ = State::kIterationComplete;
  // The text closes with its own "#end" line.
  skip_end_tag_ = true;
  parameters_.Bind<std::string>(
      "observation", &observation_label_,
      "The label of the observation whose simulated values the report writes, as configuration text");
}

void SimulatedObservation::DoBuild() {
  observation_ = observations::Manager::Instance().GetObservation(observation_label_);
  if (!observation_) {
    LOG_FATAL_P("observation") << ObjectsFinder::NamesNo("observation", observation_label_,
                                                         observations::Manager::Instance().labels());
  }
}

std::string SimulatedObservation::SimulatedLikelihood() const {
  const ParameterList& parameters = observation_->parameters();
  ParameterList::ParameterPtr likelihood = parameters.Get("likelihood");
  // With no likelihood value at all the result is empty, and the likelihood line then holds only
  // its keyword.
  if (!likelihood || likelihood->values().empty()) return "";
  const std::string& configured = likelihood->values().front();
  if (configured != "none") return configured;
  // Without a simulation likelihood the block keeps "none", as written.
  ParameterList::ParameterPtr simulation = parameters.Get("simulation_likelihood");
  if (!simulation || simulation->values().empty()) return configured;
  return simulation->values().front();
}

void SimulatedObservation::DoExecute() {
  cache_ << "#[" << label_ << "]\n";
  cache_ << "#report.type: " << type_ << "\n";
  cache_ << "#observation.label: " << observation_->label() << "\n";
  cache_ << "@observation " << observation_->label() << "\n";

  // The parameter list is ordered by label. The label stands in the header line, the likelihood line names the
  // likelihood that drew the values, and the observed and error values follow from the comparisons.
  for (const auto& entry : observation_->parameters().parameters()) {
    const std::string& name = entry.first;
    if (name == "likelihood") {
      cache_ << "likelihood " << SimulatedLikelihood() << "\n";
      continue;
    }
    // Writing these here as well would give the block duplicate obs, error_value or label entries
    // beside the lines written from the comparisons and the header.
    if (name == "obs" || name == "error_value" || name == "label" || name == "simulation_likelihood") continue;
    const std::vector<std::string>& values = entry.second->values();
    // A parameter with no values is left out rather than written as a bare name.
    if (values.empty()) continue;
    cache_ << name << " ";
    for (const std::string& value : values) cache_ << value << " ";
    cache_ << "\n";
  }

  const korvel::Observation::Comparisons& comparisons = observation_->comparisons();
  cache_ << "obs ";
  // Both lines walk the comparisons in the same year-then-comparison order, so the nth error value
  // stays paired with the nth observed value.
  for (const auto& year_comparisons : comparisons)
    for (const observations::Comparison& comparison : year_comparisons.second)
      cache_ << comparison.observed.value() << " ";
  cache_ << "\n";
  cache_ << "error_value ";
  for (const auto& year_comparisons : comparisons)
    for (const observations::Comparison& comparison : year_comparisons.second)
      cache_ << comparison.error_value.value() << " ";
  cache_ << "\n";
  cache_ << "#end\n";
  ready_for_writing_ = true;
}

}  // namespace reports
}  // namespace korvel
