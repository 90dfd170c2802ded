/*
 * Binds a derived quantity's parameters, checks them in Validate, then in Build resolves
 * selectivities and time steps and sizes its storage once. Each Execute of a child takes its slot
 * from NextRecord, which is a new entry in the running initialisation phase's list or the current
 * year's slot, and fills it through SumOverPartition. Readers fetch by year with GetValue, which
 * counts back through the latest phase's list before start_year, or by phase and index. Reset,
 * also called at the end of Build, clears what a run recorded, so each run reads only its own
 * values.
 */
#include "DerivedQuantities/DerivedQuantity.h"

#include "AgeSizes/AgeSize.h"
#include "Categories/Categories.h"
#include "InitialisationPhases/Manager.h"
#include "Model/Model.h"
#include "ObjectsFinder/ObjectsFinder.h"
#include "Selectivities/Manager.h"
#include "TimeSteps/Manager.h"
#include "Utilities/Logging/Logging.h"

namespace korvel {

// Each Bind ties a parameter to its member; the members are filled when Validate calls Populate.
DerivedQuantity::DerivedQuantity() : model_(Model::Instance()) {
  parameters_.Bind<std::string>(
      "label", &label_, "The derived quantity's name, by which a recruitment's ssb and the reports refer to it");
  parameters_.Bind<std::string>("type", &type_,
                                "What is summed over the categories' ages: abundance, the numbers times the "
                                "selectivity, or biomass, those times the mean weight");
  parameters_.Bind<std::string>("time_step", &time_step_label_,
                                "The time step after whose last mortality process (after the whole step when it has "
                                "none) the quantity is recorded, once a year");
  parameters_.Bind<std::string>(
      "initialisation_time_steps", &initialisation_time_step_labels_,
      "The time steps in which the quantity is also recorded, at the same point, during the initialisation phases; a "
      "Beverton-Holt recruitment's ssb needs at least one, since B0 is taken there",
      parameterlist::Presence::kOptional);
  parameters_.Bind<std::string>(
      "categories", &category_labels_,
      "The categories summed, each one category of the partition (short-hand such as stage=mature allowed)",
      parameterlist::Presence::kRequired);
  parameters_.Bind<std::string>("selectivities", &selectivity_labels_,
                                "One selectivity per category, in the same order, scaling the numbers at age",
                                parameterlist::Presence::kRequired);
}

void DerivedQuantity::Validate() {
  parameters_.Populate();
  // Each label is one category of the partition, which is looked up only when the quantity builds.
  if (const std::string* invalid = Categories::Instance()->FirstInvalid(category_labels_))
    LOG_FATAL_P("categories") << ObjectsFinder::NamesNo("category", *invalid, Categories::Instance()->category_names());
  // SumOverPartition pairs each category with the selectivity at its position, so 3 categories
  // with 2 selectivities stop here.
  if (selectivity_labels_.size() != category_labels_.size()) {
    LOG_FATAL_P("selectivities") << " count (" << selectivity_labels_.size() << ") "
                                 << " is not the same as the categories count (" << category_labels_.size() << ")";
  }
}

void DerivedQuantity::Build() {
  LOG_TRACE();
  partition_ = partition::accessors::Categories();
  partition_.Init(category_labels_);

  selectivities_.clear();
  // GetSelectivities fills selectivities_ and returns the first label it cannot find, else null.
  if (const std::string* missing =
          selectivities::Manager::Instance().GetSelectivities(selectivity_labels_, &selectivities_))
    LOG_FATAL_P("selectivities") << ObjectsFinder::NamesNo("selectivity", *missing,
                                                           selectivities::Manager::Instance().labels());

  timesteps::Manager& time_steps = timesteps::Manager::Instance();
  std::shared_ptr<TimeStep> time_step = time_steps.GetTimeStep(time_step_label_);
  if (!time_step) {
    LOG_FATAL_P("time_step") << ObjectsFinder::NamesNo("time step", time_step_label_, time_steps.labels());
  }
  // shared_from_this needs the object to be owned by a shared pointer already, so Build cannot run
  // on a plain instance.
  time_step->SubscribeToBlock(shared_from_this());

  // Every initialisation time step label must name a time step as well; each one runs this
  // quantity during initialisation.
  for (const std::string& label : initialisation_time_step_labels_) {
    std::shared_ptr<TimeStep> initialisation_time_step = time_steps.GetTimeStep(label);
    if (!initialisation_time_step) {
      LOG_FATAL_P("initialisation_time_steps") << ObjectsFinder::NamesNo("time step", label, time_steps.labels());
    }
    initialisation_time_step->SubscribeToInitialisationBlock(shared_from_this());
  }

  // Sized once, so that recording a year never allocates; a phase list grows in the first run only, since a
  // reset keeps its capacity.
  std::vector<unsigned> years = model_->years();
  // A model year maps to position year - first_year_ in values_ and year_recorded_; with start
  // 2000, year 2003 is position 3.
  first_year_ = model_->start_year();
  values_.assign(years.size(), 0.0);
  year_recorded_.assign(years.size(), false);
  initialisation_values_.resize(model_->initialisation_phases().size());
  selected_weights_.assign(selectivities_.size(), SelectedWeights());
  // Registers this quantity with each selectivity as a user of its cached values.
  for (const std::shared_ptr<Selectivity>& selectivity : selectivities_) selectivity->AddCachingUser(*this);
  Reset();
}

void DerivedQuantity::Reset() {
  // Written at every reset, so that on a tape it is a constant of that tape.
  zero_ = 0.0;
  for (std::vector<adouble>& phase_values : initialisation_values_) phase_values.clear();
  // With the count at 0, no phase list exists in the new run, whatever capacity the lists keep.
  initialisation_list_count_ = 0;
  year_recorded_.assign(year_recorded_.size(), false);
  // With 0 here, GetValue skips its check against the latest recorded year.
  recorded_years_end_ = 0;
  // Dropping the cached products makes them be worked out again from this run's selectivity
  // values.
  for (SelectedWeights& weights : selected_weights_) weights.Reset();
}

void DerivedQuantity::RefreshDerivedValues() {
  for (SelectedWeights& weights : selected_weights_) weights.Reset();
}

void DerivedQuantity::SumOverPartition(bool weigh, adouble& total) {
  const unsigned year = model_->current_year();
  const unsigned first_age = model_->min_age();
  // The first term is assigned rather than added, so whatever total held before is never read and
  // no extra operation reaches the tape.
  bool first = true;
  unsigned position = 0;
  // position pairs each category of the accessor with selectivities_ at the same index.
  for (partition::Category* record : partition_) {
    Selectivity& selectivity = *selectivities_[position];
    const bool unit = selectivity.IsOneAtEveryAge();
    // The weights themselves stand for the products where the selectivity is 1.
    const adouble* weights = nullptr;
    if (weigh) {
      weights = record->age_size_weight_->mean_weights(year);
      // For a selectivity that is not 1 everywhere, weights becomes the cached product S x W,
      // indexed from first_age over age_spread ages.
      if (!unit) weights = selected_weights_[position].Of(selectivity, weights, first_age, model_->age_spread());
    }
    const std::vector<adouble>& numbers = record->data_;
    for (unsigned j = 0; j < numbers.size(); ++j, first = false) {
      // weights is indexed from the model's min_age; with model min_age 1 and a category min_age
      // 3, j = 0 is age 3 and reads weights[2].
      const unsigned age = record->min_age_ + j;
      if (weights != nullptr) {
        if (first)
          total = numbers[j] * weights[age - first_age];
        else
          total += numbers[j] * weights[age - first_age];
      } else if (unit) {
        if (first)
          total = numbers[j];
        else
          total += numbers[j];
      } else if (first) {
        // Otherwise the selectivity is asked for each age, one call per number.
        total = numbers[j] * selectivity.GetResult(age);
      } else {
        total += numbers[j] * selectivity.GetResult(age);
      }
    }
    ++position;
  }
  // With no category or no ages, total would keep its old value; it is set to 0 instead.
  if (first) total = 0.0;
}

adouble& DerivedQuantity::NextRecord() {
  if (model_->state() == State::kInitialise) {
    unsigned phase = initialisationphases::Manager::Instance().current_phase_index();
    // A phase past the sized lists grows them; raising the count to phase + 1 makes earlier phases
    // exist too, so a first record in phase 2 leaves lists 0 and 1 empty.
    if (phase >= initialisation_values_.size()) initialisation_values_.resize(phase + 1);
    if (phase >= initialisation_list_count_) initialisation_list_count_ = phase + 1;
    initialisation_values_[phase].emplace_back();
    return initialisation_values_[phase].back();
  }

  unsigned year = model_->current_year();
  unsigned position = year - first_year_;
  // year - first_year_ is unsigned, so a year before first_year_ wraps and the year test catches
  // it separately.
  if (year < first_year_ || position >= values_.size()) {
    LOG_CODE_ERROR() << "The derived quantity " << label_ << " ran in year " << year
                     << ", which is not a model or projection year";
  }
  year_recorded_[position] = true;
  // recorded_years_end_ follows the furthest position; with start 2000, recording 2003 makes it 4.
  if (position >= recorded_years_end_) recorded_years_end_ = position + 1;
  return values_[position];
}

const adouble& DerivedQuantity::GetValue(unsigned year) {
  unsigned position = year - first_year_;
  if (year >= first_year_ && position < values_.size() && year_recorded_[position]) return values_[position];

  // A year later than the latest recorded is fatal; with start 2000 and end 4 the latest is 2003,
  // so 2005 stops here.
  if (recorded_years_end_ > 0 && first_year_ + recorded_years_end_ - 1 < year) {
    LOG_FATAL() << "Trying to get a value from the derived quantity " << label_ << " for year " << year
                << " when the latest year calculated is " << first_year_ + recorded_years_end_ - 1;
  }
  // zero_ is a member, so the reference returned stays valid after the call.
  if (initialisation_list_count_ == 0) return zero_;

  // Before start_year, look back through the latest phase that recorded: one year back is its last value.
  const std::vector<adouble>& latest = initialisation_values_[initialisation_list_count_ - 1];
  unsigned size = static_cast<unsigned>(latest.size());
  // A year after start_year wraps to a very large number, which no phase list can satisfy.
  unsigned years_to_go_back = model_->start_year() - year;
  // Only start_year itself, when not recorded in this run, gives 0 here; it then falls back to the
  // phase's last value.
  if (years_to_go_back == 0) {
    LOG_WARNING() << "Years to go back is 0 in derived quantity " << label_ << " when it shouldn't be";
  } else if (years_to_go_back > size) {
    LOG_CODE_ERROR() << "this should be going back in to another init phase if possible (" << label_ << ")";
  }
  const adouble& result = years_to_go_back == 0 ? latest.back() : latest[size - years_to_go_back];
  LOG_INFO() << "years_to_go_back: " << years_to_go_back << "; year: " << year << "; result: " << result
             << "; .begin(): " << latest.back() << ": .size(): " << size;
  return result;
}

const adouble& DerivedQuantity::GetLastValueFromInitialisation(unsigned phase) {
  // A phase beyond the count, or one whose list stayed empty, has no last value to return.
  if (phase >= initialisation_list_count_ || initialisation_values_[phase].empty())
    LOG_FATAL() << "No values have been calculated for the initialisation value in phase: " << phase;
  return initialisation_values_[phase].back();
}

// Returned by value: an empty phase and no phase at all give 0, an index past the end gives the
// phase's last value, a phase beyond the count gives the latest phase's last value.
adouble DerivedQuantity::GetInitialisationValue(unsigned phase, unsigned index) {
  LOG_INFO() << "phase = " << phase << "; index = " << index
             << "; initialisation_values_.size() = " << initialisation_list_count_;
  if (phase < initialisation_list_count_) {
    const std::vector<adouble>& phase_values = initialisation_values_[phase];
    LOG_INFO() << "initialisation_values_[" << phase << "].size() = " << phase_values.size();
    if (phase_values.empty()) return 0.0;
    return index < phase_values.size() ? phase_values[index] : phase_values.back();
  }
  if (initialisation_list_count_ == 0) return 0.0;
  return initialisation_values_[initialisation_list_count_ - 1].back();
}

const adouble* DerivedQuantity::RecordedValue() const {
  if (model_->state() == State::kInitialise) {
    const unsigned phase = initialisationphases::Manager::Instance().current_phase_index();
    if (phase < initialisation_list_count_ && !initialisation_values_[phase].empty())
      return &initialisation_values_[phase].back();
    return &zero_;
  }
  // A year before first_year_ wraps to a large position that fails the size test, giving zero_.
  const unsigned position = model_->current_year() - first_year_;
  return position < values_.size() && year_recorded_[position] ? &values_[position] : &zero_;
}

std::map<unsigned, adouble> DerivedQuantity::values() const {
  std::map<unsigned, adouble> result;
  // Only positions up to the furthest recorded one are walked, and a year that was not recorded in
  // this run is left out of the map.
  for (unsigned position = 0; position < recorded_years_end_; ++position)
    if (year_recorded_[position]) result[first_year_ + position] = values_[position];
  return result;
}

std::vector<std::vector<adouble>> DerivedQuantity::initialisation_values() const {
  // Lists past the count are left out, as they may keep values from an earlier run.
  return std::vector<std::vector<adouble>>(initialisation_values_.begin(),
                                           initialisation_values_.begin() + initialisation_list_count_);
}

std::vector<double> DerivedQuantity::InitialisationValuesOf(unsigned phase) const {
  std::vector<double> result;
  if (phase >= initialisation_list_count_) return result;
  // value() takes each entry's plain number; a phase that has not recorded yet gives an empty
  // vector.
  for (const adouble& value : initialisation_values_[phase]) result.push_back(value.value());
  return result;
}

}  // namespace korvel
