/*
 * Writes one observation's comparisons as a table after the execute state of a basic run. DoBuild
 * resolves the configured label to the observation, and DoExecute reads that observation's
 * comparisons, grouped by year, writing one row per comparison. The residual is computed here. The
 * block closes with its own *end line, so the base report's end tag is turned off.
 */
#include "Reports/Children/Observation.h"

#include "ObjectsFinder/ObjectsFinder.h"
#include "Observations/Manager.h"
#include "Observations/Observation.h"
#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace reports {

Observation::Observation() {
  run_mode_ = RunMode::kBasic;
  model_state_ = State::kPostExecute;
  // The text closes with its own "*end" line.
  skip_end_tag_ = true;
  parameters_.Bind<std::string>("observation", &observation_label_,
                                "The label of the observation whose comparisons the report writes");
}

// DoExecute relies on this lookup having set observation_. An unknown label is logged fatally
// together with the labels the manager knows.
void Observation::DoBuild() {
  observation_ = observations::Manager::Instance().GetObservation(observation_label_);
  if (!observation_) {
    LOG_FATAL_P("observation") << ObjectsFinder::NamesNo("observation", observation_label_,
                                                         observations::Manager::Instance().labels());
  }
}

void Observation::DoExecute() {
  cache_ << "[" << label_ << "]\n";
  cache_ << "observation: " << observation_->label() << "\n";
  cache_ << "Comparisons: \n";
  cache_ << "year category age observed expected residual error_value score\n";
  for (const auto& year_comparisons : observation_->comparisons()) {
    for (const observations::Comparison& comparison : year_comparisons.second) {
      const double observed = comparison.observed.value();
      const double expected = comparison.expected.value();
      // Residual is observed minus expected: observed 0.3 and expected 0.25 give 0.05.
      cache_ << year_comparisons.first << " " << comparison.category << " " << comparison.age << " " << observed << " "
             << expected << " " << observed - expected << " " << comparison.error_value.value() << " "
             << comparison.score.value() << "\n";
    }
  }
  cache_ << "*end\n\n";
  ready_for_writing_ = true;
}

}  // namespace reports
}  // namespace korvel
