#include "Processes/Children/Ageing.h"

#include <cmath>
#include <limits>
#include <utility>

#include "Categories/Categories.h"
#include "InitialisationPhases/Manager.h"
#include "Model/Model.h"
#include "ObjectsFinder/ObjectsFinder.h"
#include "TimeSteps/Manager.h"
#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace processes {

namespace {
// The automatic-differentiation library keeps the value of each adouble at a location of its store, which the
// adouble names. Assigning one adouble to another tapes a copy, which every later sweep of the tape repeats; handing
// the locations on among adoubles moves their values at no cost and tapes nothing. A derived class may name the
// protected location, and the member pointer it forms reaches the location of any adouble.
class StoreLocations : public badouble {
 public:
  // The value of each of first up to last moves to the next one, and the value of last to first.
  static void MoveUpOne(adouble* first, adouble* last) {
    constexpr locint badouble::*kLocation = &StoreLocations::location;
    const locint last_location = last->*kLocation;
    for (adouble* number = last; number != first; --number) number->*kLocation = (number - 1)->*kLocation;
    first->*kLocation = last_location;
  }
};
}  // namespace

Ageing::Ageing() {
  LOG_TRACE();
  parameters_.Bind<std::string>("categories", &category_labels_,
                                "The categories whose fish grow a year older (short-hand such as stage=mature allowed)",
                                parameterlist::Presence::kRequired);
  parameters_.Bind<adouble>(
      "time_step_proportions", &time_step_proportions_,
      "For each time step that runs the process, in order, the share (0 to 1) of every age class that moves up one age "
      "there; when not given the process runs in one time step, which moves them all",
      parameterlist::Presence::kOptional);
}

void Ageing::DoValidate() {
  if (const std::string* invalid = Categories::Instance()->FirstInvalid(category_labels_))
    LOG_FATAL_P("categories") << ObjectsFinder::NamesNo("category", *invalid, Categories::Instance()->category_names());
}

void Ageing::DoBuild() {
  partition_.Init(category_labels_);
  Changes(category_labels_);
  model_ = Model::Instance();
  time_steps_ = &timesteps::Manager::Instance();

  // Without proportions the whole of each age class moves, in the one time step that holds the process.
  const bool given = !time_step_proportions_.empty();
  if (!given) time_step_proportions_.push_back(1.0);

  std::vector<unsigned> indexes = time_steps_->GetTimeStepIndexesForProcess(label_);
  RequireOnePerTimeStep("time_step_proportions", time_step_proportions_.size(), given, KORVEL_CALLER());

  time_step_proportions_by_index_.assign(time_steps_->ordered_time_steps().size(),
                                         std::numeric_limits<double>::quiet_NaN());
  for (unsigned i = 0; i < indexes.size(); ++i) {
    const adouble& proportion = time_step_proportions_[i];
    if (proportion < 0.0 || proportion > 1.0) {
      LOG_FATAL_P("time_step_proportions") << " value (" << proportion.value() << ") must be in the range 0.0-1.0";
    }
    time_step_proportions_by_index_[indexes[i]] = proportion.value();
  }
  RequireProportionsForInitialisation(KORVEL_CALLER());
}

void Ageing::RequireProportionsForInitialisation(const utilities::logging::Origin& caller) const {
  // The phases have built their lists before the processes build. A phase runs a step's own processes unless it
  // inserts more, so only an insertion can bring this process into a step that does not list it.
  const std::vector<std::shared_ptr<TimeStep>>& time_steps = time_steps_->ordered_time_steps();
  for (const auto& phase : initialisationphases::Manager::Instance().ordered_phases()) {
    for (unsigned index = 0; index < time_steps.size(); ++index) {
      if (!std::isnan(time_step_proportions_by_index_[index])) continue;
      const TimeStep& time_step = *time_steps[index];
      for (const std::shared_ptr<Process>& process : time_step.GetInitialisationList(phase->label()).processes) {
        if (process.get() != this) continue;
        LOG_FATAL_FOR(caller) << phase->parameters().location("insert_processes") << ": the ageing process " << label_
                              << " is inserted into time step " << time_step.label()
                              << ", whose processes do not list it, so "
                              << "its time_step_proportions hold no proportion for that step. Insert " << label_
                              << " only into a time step that lists it, or list it in the processes of "
                              << time_step.label() << " with a proportion for that step";
      }
    }
  }
}

void Ageing::DoExecute() {
  unsigned time_step = time_steps_->current_time_step();
  if (time_step >= time_step_proportions_by_index_.size() || std::isnan(time_step_proportions_by_index_[time_step])) {
    LOG_CODE_ERROR() << "The ageing process " << label_ << " has no proportion for the time step of index " << time_step
                     << ", which does not list it";
  }
  const double proportion = time_step_proportions_by_index_[time_step];
  const bool plus_group = model_->age_plus();

  // N - N x 0 + 0 is N, so a proportion of 0 leaves every number as it is.
  if (proportion == 0.0) return;
  // With a proportion of 1 each age keeps N - N x 1 + carry, which is the carry itself, and the plus group adds its
  // own numbers back: the same values, moved up one age without taping the arithmetic that cancels.
  if (proportion == 1.0) {
    for (partition::Category* category : partition_) MoveWholeAgeClasses(category->data_, plus_group);
    return;
  }

  // Two buffers trade roles at every age, so the fish moving out of one age never need copying.
  adouble first_buffer;
  adouble second_buffer;
  for (partition::Category* category : partition_) {
    std::vector<adouble>& numbers = category->data_;
    const std::size_t age_count = numbers.size();
    if (age_count == 0) continue;
    adouble* carry = &first_buffer;
    adouble* moved = &second_buffer;
    // The youngest age gains nothing; every older age gains what left the age below it.
    *carry = numbers[0] * proportion;
    numbers[0] -= *carry;
    for (std::size_t i = 1; i < age_count; ++i) {
      *moved = numbers[i] * proportion;
      numbers[i] -= *moved;
      numbers[i] += *carry;
      std::swap(carry, moved);
    }
    if (plus_group) numbers[age_count - 1] += *carry;
  }
}

void Ageing::MoveWholeAgeClasses(std::vector<adouble>& numbers, bool plus_group) {
  const std::size_t age_count = numbers.size();
  if (age_count == 0) return;
  const std::size_t oldest = age_count - 1;
  if (age_count == 1) {
    if (!plus_group) numbers[0] = 0.0;
    return;
  }
  // The plus group keeps its own fish and gains the age below it; without one, the oldest age's fish leave. Every
  // other age then takes the fish of the age below it by taking its location, and the youngest the location whose
  // fish moved on, emptied: a whole age class moves without a copy on the tape.
  if (plus_group) numbers[oldest] += numbers[oldest - 1];
  StoreLocations::MoveUpOne(numbers.data(), numbers.data() + (plus_group ? oldest - 1 : oldest));
  numbers[0] = 0.0;
}

}  // namespace processes
}  // namespace korvel
