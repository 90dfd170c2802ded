/*
 * Holds what every observation kind shares: the keywords common to all kinds, the checks and
 * lookups run before a model run, and the yearly scores and observed-and-expected records a run
 * produces. Validate populates the keywords, settles the likelihood of a simulation run and checks
 * categories and selectivity counts before the concrete DoValidate. Build resolves selectivities
 * and the likelihood before DoBuild. Reset runs before each iteration. The protected helpers serve
 * the variants while the model runs: checking counts, summing numbers seen at each age,
 * interpolating within a time step and writing records. Reset moves the score and comparison map
 * entries into spare lists rather than freeing them, and EntryOf hands them back the next time a
 * year is asked for, so repeated iterations reuse the same nodes and comparison lists.
 */
#include "Observations/Observation.h"

#include <algorithm>

#include <boost/algorithm/string/classification.hpp>
#include <boost/algorithm/string/split.hpp>

#include "Categories/Categories.h"
#include "Likelihoods/Factory.h"
#include "Likelihoods/Likelihood.h"
#include "Model/Model.h"
#include "Model/YearsOutsideRun.h"
#include "ObjectsFinder/ObjectsFinder.h"
#include "Selectivities/Manager.h"
#include "Utilities/Logging/Logging.h"
#include "Utilities/To.h"

namespace korvel {

namespace {

// The entry of key, taken from the spare entries when there are any, so that only a map larger than in every
// earlier iteration allocates; fresh holds what a new entry starts with.
template <typename Map>
typename Map::mapped_type& EntryOf(Map& map, std::vector<typename Map::node_type>& spare, unsigned key,
                                   void (*fresh)(typename Map::mapped_type&)) {
  // A year that already has an entry is returned as it stands; fresh runs only on an entry made or
  // reused below.
  auto found = map.find(key);
  if (found != map.end()) return found->second;
  // With no spare node, operator[] allocates a new, value-initialised entry, and fresh then sets
  // its starting value.
  if (spare.empty()) {
    typename Map::mapped_type& entry = map[key];
    fresh(entry);
    return entry;
  }
  // A reused node still holds the value it had when Reset kept it, so fresh decides what survives:
  // ScoreOf zeroes the score, while ComparisonsOf leaves the old records for reuse.
  typename Map::node_type node = std::move(spare.back());
  spare.pop_back();
  // An extracted node may be rekeyed, and since find missed, the insert cannot collide, so
  // position is the newly inserted entry.
  node.key() = key;
  fresh(node.mapped());
  return map.insert(std::move(node)).position->second;
}

// Moves every entry of map into spare, leaving map empty.
template <typename Map>
void KeepEntries(Map& map, std::vector<typename Map::node_type>& spare) {
  while (!map.empty()) spare.push_back(map.extract(map.begin()));
}

}  // namespace

// The model is taken once here and is used later for the run mode and the current year.
Observation::Observation() : model_(Model::Instance()) {
  parameters_.Bind<std::string>("label", &label_, "The observation's name, by which its reports refer to it");
  parameters_.Bind<std::string>("type", &type_,
                                "The kind of observation, one of the sub-types that korvel -q observation lists");
  parameters_.Bind<std::string>(
      "time_step", &time_step_label_,
      "The time step in which the stock is observed; around a process, one that runs the process");
  parameters_.Bind<std::string>("likelihood", &likelihood_type_,
                                "The likelihood that scores the observed values: normal, lognormal or none (no score) "
                                "for abundance and biomass, multinomial or lognormal for proportions at age");
  parameters_.Bind<std::string>("categories", &category_labels_,
                                "The category collections observed, each one category or several joined by + and seen "
                                "as one (male.mature+female.mature); short-hand allowed",
                                parameterlist::Presence::kOptional);
  parameters_.Bind<std::string>("selectivities", &selectivity_labels_,
                                "One selectivity per category, across all collections in order (for proportions at age "
                                "one per collection also does), scaling the fish seen at each age",
                                parameterlist::Presence::kOptional);
  // The empty default makes this keyword optional; when a simulation must draw from it,
  // RequireLikelihood reports it as not given.
  parameters_.Bind<std::string>(
      "simulation_likelihood", &simulation_likelihood_,
      "The likelihood a simulation run (-s) draws the observed values from when likelihood is none", "");
  interpolate_ = true;
  proportion_ = 0.0;
}

Observation::~Observation() = default;

void Observation::Validate() {
  // Populate comes first so that every field below holds its value, and so that category
  // short-hand is already expanded before the categories are counted.
  parameters_.Populate();

  // A simulation draws with the configured likelihood, or with the simulation one where there is none.
  if (model_->run_mode() == RunMode::kSimulation) {
    // Example: likelihood none with simulation_likelihood lognormal becomes lognormal in a
    // simulation; likelihood normal overwrites simulation_likelihood with normal, so both agree.
    // Other run modes change neither.
    if (likelihood_type_ == "none")
      likelihood_type_ = simulation_likelihood_;
    else
      simulation_likelihood_ = likelihood_type_;
  }

  const std::shared_ptr<Categories>& categories = Categories::Instance();
  unsigned category_count = 0;
  // category_count sums the categories of each collection: collections of sizes 2 and 1 give 3.
  for (const std::string& collection : category_labels_) category_count += categories->GetCollectionSize(collection);

  // Both counts are accepted: with 2 collections holding 3 categories, 2 or 3 selectivities pass
  // and any other number is reported. No categories and no selectivities also pass.
  if (selectivity_labels_.size() != category_labels_.size() && selectivity_labels_.size() != category_count) {
    LOG_FATAL_P("selectivities") << ": Number of selectivities provided (" << selectivity_labels_.size()
                                 << ") is not valid. You can specify either the number of category collections ("
                                 << category_labels_.size() << ") or "
                                 << "the number of total categories (" << category_count << ")";
  }

  for (const std::string& collection : category_labels_) {
    std::vector<std::string> names;
    // Splitting on + checks each category of a combined collection on its own.
    boost::split(names, collection, boost::is_any_of("+"));
    for (const std::string& name : names) {
      if (categories->IsValid(name)) continue;
      // A lone category is reported without its collection; a category inside a combined
      // collection is reported together with the collection it appears in.
      if (names.size() == 1)
        LOG_FATAL_P("categories") << ObjectsFinder::NamesNo("category", name, categories->category_names());
      LOG_FATAL_P("categories") << " collection " << collection
                                << ObjectsFinder::NamesNo("category", name, categories->category_names());
    }
  }

  // The concrete checks run last, so they see populated fields and the settled likelihood.
  DoValidate();
}

void Observation::RequireLikelihood(const std::vector<std::string>& accepted, const std::string& observation_name,
                                    const utilities::logging::Origin& caller) const {
  if (std::find(accepted.begin(), accepted.end(), likelihood_type_) != accepted.end()) return;
  // The keyword as written is checked, not likelihood_type_, because Validate may have replaced a
  // written none with simulation_likelihood.
  const std::vector<std::string>& written = parameters_.Get("likelihood")->values();
  // drawn_instead holds only for a simulation run whose block wrote exactly the single value none.
  const bool drawn_instead = model_->run_mode() == RunMode::kSimulation && written.size() == 1 && written[0] == "none";
  // A draw needs a likelihood that draws.
  std::vector<std::string> named;
  // When drawing, none is left out of the alternatives offered, since a draw cannot come from it.
  for (const std::string& likelihood : accepted) {
    if (!drawn_instead || likelihood != "none") named.push_back(likelihood);
  }
  const std::string listed = utilities::JoinAsAlternatives(named);

  // Without a substitution, the fault lies in the likelihood keyword itself, so the message is
  // placed there.
  if (!drawn_instead) {
    LOG_FATAL_FOR(caller) << parameters_.location("likelihood") << ": likelihood " << likelihood_type_
                          << " is not supported by the " << observation_name << " observation, which takes " << listed;
  }
  // Where a draw replaced none, the message points at simulation_likelihood; an empty
  // likelihood_type_ means its empty default was taken.
  LOG_FATAL_FOR(caller) << parameters_.location("simulation_likelihood") << ": "
                        << (likelihood_type_.empty()
                                ? "no simulation_likelihood is given"
                                : "simulation_likelihood " + likelihood_type_ + " is not supported by the " +
                                      observation_name + " observation")
                        << ", and a simulation run draws the observed values from it where likelihood is none: give "
                        << listed;
}

namespace {

// "1 value", "2 values".
std::string Counted(std::size_t count, const std::string& thing) {
  // A count of 1 gives "1 value"; a count of 2 gives "2 values".
  return std::to_string(count) + " " + thing + (count == 1 ? "" : "s");
}

}  // namespace

void Observation::RequireObsCount(std::size_t given, std::size_t count, const std::string& what,
                                  const std::string& where, const utilities::logging::Origin& caller) const {
  const std::size_t collections = category_labels_.size();
  // Example: 2 collections and 5 ages need 10 values; 9 values given produce "9 values are given
  // ... 2 collections x 5 ages = 10 values".
  if (given == collections * count) return;
  LOG_FATAL_FOR(caller) << parameters_.location("obs") << ": " << Counted(given, "value")
                        << (given == 1 ? " is" : " are") << " given, but obs takes one per category collection and "
                        << what << ": " << Counted(collections, "collection") << " x " << Counted(count, what) << where
                        << " = " << Counted(collections * count, "value");
}

void Observation::SpreadErrorValues(std::vector<adouble>& error_values, std::size_t obs_count,
                                    const utilities::logging::Origin& caller) const {
  // A single value is copied to every observed value: 1 value for 6 obs becomes 6 values, which
  // then pass the check below. With obs_count 0 it becomes empty, which also passes.
  if (error_values.size() == 1) error_values.assign(obs_count, error_values[0]);
  if (error_values.size() == obs_count) return;
  // Any other size, for example 3 values for 6 obs, is reported at error_value.
  LOG_FATAL_FOR(caller) << parameters_.location("error_value") << ": " << Counted(error_values.size(), "value")
                        << (error_values.size() == 1 ? " is" : " are")
                        << " given, but error_value takes one for all obs values or one per obs value: 1 or "
                        << Counted(obs_count, "value");
}

void Observation::Build() {
  LOG_TRACE();
  // The list is emptied so that a repeated Build refills it instead of appending to the old
  // selectivities.
  selectivities_.clear();
  if (const std::string* missing =
          selectivities::Manager::Instance().GetSelectivities(selectivity_labels_, &selectivities_))
    LOG_FATAL_P("selectivities") << ObjectsFinder::NamesNo("selectivity", *missing,
                                                           selectivities::Manager::Instance().labels());

  // The factory gives an empty pointer for an unknown type, which is reported here.
  likelihood_ = likelihoods::Factory::Create(likelihood_type_);
  if (!likelihood_)
    LOG_FATAL_P("likelihood") << ": Likelihood " << likelihood_type_ << " does not exist. Have you defined it?";
  // A likelihood that cannot score a pair names this observation and its block.
  likelihood_->TakeLocationOf(*this);

  // DoBuild runs once the selectivities and likelihood exist; the years are checked after it, so
  // ObservedYears sees what the variant set up.
  DoBuild();
  model::WarnOfYearsOutsideRun(*this, ObservedYears(), KORVEL_CALLER());
}

void Observation::Reset() {
  // Entries move to the spare lists instead of being freed, so scores() and comparisons() read
  // empty until the next iteration fills them again.
  KeepEntries(comparisons_, spare_comparisons_);
  KeepEntries(scores_, spare_scores_);
  DoReset();
}

std::vector<observations::Comparison>& Observation::CurrentYearComparisons(std::size_t first, std::size_t count) {
  // Resizing drops records past first + count and adds default records when the list falls short.
  // Example: 12 records kept from the last run, with first 0 and count 10, leaves the first 10.
  std::vector<observations::Comparison>& list = ComparisonsOf(model_->current_year());
  list.resize(first + count);
  return list;
}

void Observation::SaveData(observations::Comparison& comparison, const std::string& category, int age, double observed,
                           double process_error, double error_value, double delta) {
  // The category string is assigned only when it differs, so a reused record is not rewritten.
  if (comparison.category != category) comparison.category = category;
  comparison.age = age;
  // A record keeps its data from run to run, so a value is written (and its writing recorded) only where it
  // differs: once, or for each simulated value. This rests on the differentiation library's rule that a tape starts
  // from the values its live numbers hold when it is recorded: a tape recorded later, which records no writing of
  // them, still holds the data, and a kept tape evaluated at another point reads them as they were written. A value
  // written apart from the tape (setValue) would break it for a tape recorded while the record was made.
  auto write = [](adouble& field, double value) {
    // Written as !(==), so a stored NaN compares unequal and is rewritten every time.
    if (!(field.value() == value)) field = value;
  };
  write(comparison.observed, observed);
  write(comparison.error_value, error_value);
  write(comparison.process_error, process_error);
  write(comparison.delta, delta);
}

void Observation::AddNumber(adouble& total, bool first, const adouble& n, const adouble* factor) {
  // A null factor sums n alone, so no multiplication is recorded.
  if (factor == nullptr) {
    if (first)
      total = n;
    else
      total += n;
  } else if (first) {
    // The first term assigns instead of adding, so the caller need not zero total beforehand.
    total = n * *factor;
  } else {
    // Recorded as one operation that multiplies and adds.
    total += n * *factor;
  }
}

void Observation::AddChange(adouble& total, bool first, const adouble& start, const adouble& end,
                            const adouble* factor) {
  // Example: start 100, end 80 and factor 0.5 add |100 - 80| x 0.5 = 10.
  if (factor == nullptr) {
    if (first)
      total = fabs(start - end);
    else
      total += fabs(start - end);
  } else if (first) {
    total = fabs(start - end) * *factor;
  } else {
    total += fabs(start - end) * *factor;
  }
}

void Observation::Interpolate(const adouble& before, adouble& after) const {
  // Example: before 100, after 80 and proportion_ 0.25 give 100 + (80 - 100) x 0.25 = 95 in after.
  after = before + (after - before) * proportion_;
}

adouble& Observation::ScoreOf(unsigned year) {
  // Zeroing also clears a reused node, which would otherwise carry the last iteration's score for
  // that year.
  return EntryOf(scores_, spare_scores_, year, [](adouble& score) { score = 0.0; });
}

void Observation::StartScore(unsigned year, const adouble& initial) {
  // fresh leaves the value alone because initial overwrites it at once.
  EntryOf(scores_, spare_scores_, year, [](adouble&) {}) = initial;
}

std::vector<observations::Comparison>& Observation::ComparisonsOf(unsigned year) {
  // A list taken from the spare entries keeps its records, for CurrentYearComparisons to reuse.
  return EntryOf(comparisons_, spare_comparisons_, year, [](std::vector<observations::Comparison>&) {});
}

}  // namespace korvel
