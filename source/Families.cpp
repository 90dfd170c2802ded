#include "Families.h"

#include <algorithm>

#include "AdditionalPriors/Factory.h"
#include "AdditionalPriors/Manager.h"
#include "AgeSizes/Factory.h"
#include "AgeSizes/Manager.h"
#include "AgeingErrors/Manager.h"
#include "Asserts/Factory.h"
#include "Asserts/Manager.h"
#include "BaseClasses/Factory.h"
#include "Catchabilities/Factory.h"
#include "Catchabilities/Manager.h"
#include "Categories/Categories.h"
#include "DerivedQuantities/Factory.h"
#include "DerivedQuantities/Manager.h"
#include "Estimates/Creators/Factory.h"
#include "Estimates/Manager.h"
#include "InitialisationPhases/Factory.h"
#include "InitialisationPhases/Manager.h"
#include "Likelihoods/Factory.h"
#include "MCMC/MCMC.h"
#include "Minimisers/Factory.h"
#include "Minimisers/Manager.h"
#include "Model/Model.h"
#include "Observations/Factory.h"
#include "Observations/Manager.h"
#include "Penalties/Factory.h"
#include "Penalties/Manager.h"
#include "Processes/Factory.h"
#include "Processes/Manager.h"
#include "Profiles/Manager.h"
#include "Projects/Factory.h"
#include "Projects/Manager.h"
#include "Reports/Factory.h"
#include "Reports/Manager.h"
#include "Selectivities/Factory.h"
#include "Selectivities/Manager.h"
#include "Simulates/Factory.h"
#include "Simulates/Manager.h"
#include "SizeWeights/Factory.h"
#include "SizeWeights/Manager.h"
#include "TimeSteps/Manager.h"

namespace korvel {

namespace {

using ObjectPtr = Family::ObjectPtr;
using Turn = Family::Turn;

// The makers, by what the family's factory reads.
template <typename FamilyFactory>
ObjectPtr FromSubType(const std::string& /*keyword*/, const std::string& sub_type, const std::string& /*at*/) {
  return FamilyFactory::Create(sub_type);
}
template <typename FamilyFactory>
ObjectPtr FromKeywordAndSubType(const std::string& keyword, const std::string& sub_type, const std::string& /*at*/) {
  return FamilyFactory::Create(keyword, sub_type);
}
template <typename FamilyFactory>
ObjectPtr FromKeywordSubTypeAndLocation(const std::string& keyword, const std::string& sub_type,
                                        const std::string& type_location) {
  return FamilyFactory::Create(keyword, sub_type, type_location);
}
// A family of one form, whatever the type line says.
template <typename Kind, typename FamilyManager>
ObjectPtr OfOneForm(const std::string& /*keyword*/, const std::string& /*sub_type*/, const std::string& /*at*/) {
  return base::Factory<Kind, FamilyManager>::Create();
}
// Every block of the keyword configures the one object.
template <typename Singleton>
ObjectPtr TheSingleton(const std::string& /*keyword*/, const std::string& /*sub_type*/, const std::string& /*at*/) {
  return Singleton::Instance();
}

// One call of the family's manager: Validate, Build, Reset or RemoveAllObjects.
template <typename FamilyManager, auto call>
void OnManager() {
  (FamilyManager::Instance().*call)();
}
// The block's values go, the bindings stay.
template <typename Singleton>
void ClearBlock() {
  Singleton::Instance()->parameters().Clear();
  Singleton::Instance()->set_block_type("");
}

// The manager's look-up by label, for the objects finder.
template <typename FamilyManager, auto get>
ObjectPtr Find(const std::string& label) {
  return (FamilyManager::Instance().*get)(label);
}

// A family whose manager the model validates, builds and resets in the order of the table, and which a test empties.
template <typename FamilyManager>
Family Managed(const char* name, std::vector<std::string> keywords, Family::Maker make) {
  Family family;
  family.name = name;
  family.keywords = std::move(keywords);
  family.make = make;
  family.validate.run = &OnManager<FamilyManager, &FamilyManager::Validate>;
  family.build.run = &OnManager<FamilyManager, &FamilyManager::Build>;
  family.reset.run = &OnManager<FamilyManager, &FamilyManager::Reset>;
  family.clear = &OnManager<FamilyManager, &FamilyManager::RemoveAllObjects>;
  family.labels_name_one_block = true;
  family.manager = &typeid(FamilyManager);
  return family;
}

// An object that exists once, named after the keyword of the blocks that configure it; when it validates and builds
// the model or the run mode decides.
template <typename Singleton>
Family Single(const char* name, void (*clear)()) {
  Family family;
  family.name = name;
  family.keywords = {name};
  family.make = &TheSingleton<Singleton>;
  family.clear = clear;
  return family;
}

std::vector<Family> Rows() {
  std::vector<Family> rows;
  rows.push_back(Managed<additionalpriors::Manager>("additionalpriors", {"additional_prior"},
                                                    &FromSubType<additionalpriors::Factory>));
  rows.push_back(Managed<agesizes::Manager>("agesizes", {"age_size", "age_sizes"}, &FromSubType<agesizes::Factory>));

  // No block makes an ageing error, and the model leaves their manager alone.
  Family ageing_errors = Managed<ageingerrors::Manager>("ageingerrors", {}, nullptr);
  ageing_errors.validate.run = ageing_errors.build.run = ageing_errors.reset.run = nullptr;
  rows.push_back(ageing_errors);

  rows.push_back(Managed<asserts::Manager>("asserts", {"assert"}, &FromSubType<asserts::Factory>));
  Family catchabilities =
      Managed<catchabilities::Manager>("catchabilities", {"catchability"}, &FromSubType<catchabilities::Factory>);
  catchabilities.find = &Find<catchabilities::Manager, &catchabilities::Manager::GetCatchability>;
  rows.push_back(catchabilities);

  // The model validates and builds the categories itself, before the partition that they shape.
  rows.push_back(Single<Categories>("categories", [] {
    Categories::Instance()->Clear();
    Categories::Instance()->set_block_type("");
  }));
  rows.push_back(Managed<derivedquantities::Manager>("derivedquantities", {"derived_quantity", "derived_quantities"},
                                                     &FromSubType<derivedquantities::Factory>));

  // An estimate block makes the creator of its estimates. The estimates validate last, since they find their
  // targets only in objects that are already valid; they build second, after the time steps, and reset first.
  Family estimates = Managed<estimates::Manager>("estimates", {"estimate"}, &FromSubType<estimates::creators::Factory>);
  estimates.validate.turn = Turn::kLast;
  estimates.build.turn = Turn::kSecond;
  estimates.reset.turn = Turn::kFirst;
  estimates.labels_name_one_block = false;
  rows.push_back(estimates);

  // Emptying keeps the running phase index that a test may have left; running no phases puts it back to 0.
  Family phases =
      Managed<initialisationphases::Manager>("initialisationphases", {"initialisation_phase", "initialisation_phases"},
                                             &FromSubType<initialisationphases::Factory>);
  phases.clear = [] {
    initialisationphases::Manager::Instance().RemoveAllObjects();
    initialisationphases::Manager::Instance().Execute();
  };
  rows.push_back(phases);

  // A likelihood belongs to nobody: the loader holds it for its block, observations make their own.
  Family likelihoods;
  likelihoods.name = "likelihoods";
  likelihoods.keywords = {"likelihood"};
  likelihoods.make = &FromSubType<likelihoods::Factory>;
  rows.push_back(likelihoods);

  // The MCMC run validates and builds the sampler's settings before its search.
  rows.push_back(Single<MCMC>("mcmc", &ClearBlock<MCMC>));
  rows.push_back(
      Managed<minimisers::Manager>("minimisers", {"minimiser"}, &FromKeywordSubTypeAndLocation<minimisers::Factory>));
  rows.push_back(Single<Model>("model", &ClearBlock<Model>));
  rows.push_back(Managed<observations::Manager>("observations", {"observation"}, &FromSubType<observations::Factory>));
  rows.push_back(Managed<penalties::Manager>("penalties", {"penalty"}, &FromSubType<penalties::Factory>));

  Family processes =
      Managed<processes::Manager>("processes", {"process", "processes"}, &FromSubType<processes::Factory>);
  processes.kind_keywords = {"ageing", "maturation", "mortality", "recruitment"};
  processes.make_from_kind_keyword = &FromKeywordAndSubType<processes::Factory>;
  processes.find = &Find<processes::Manager, &processes::Manager::GetProcess>;
  rows.push_back(processes);

  rows.push_back(Managed<profiles::Manager>("profiles", {"profile"}, &OfOneForm<Profile, profiles::Manager>));
  rows.push_back(Managed<projects::Manager>("projects", {"project", "projects"}, &FromSubType<projects::Factory>));
  rows.push_back(Managed<reports::Manager>("reports", {"report"}, &FromSubType<reports::Factory>));
  Family selectivities = Managed<selectivities::Manager>("selectivities", {"selectivity", "selectivities"},
                                                         &FromSubType<selectivities::Factory>);
  selectivities.find = &Find<selectivities::Manager, &selectivities::Manager::GetSelectivity>;
  rows.push_back(selectivities);

  // No block reaches the simulates: a simulate would take a project's keywords, which make projects. The model
  // still steps their (empty) manager.
  rows.push_back(Managed<simulates::Manager>("simulates", {}, &FromSubType<simulates::Factory>));
  rows.push_back(Managed<sizeweights::Manager>("sizeweights", {"size_weight", "size_weights"},
                                               &FromSubType<sizeweights::Factory>));

  // The time steps validate after the other families (the estimates excepted), build first, so that they hold their
  // processes before anything subscribes to them, and reset last. Emptying keeps the running time step index that a
  // test may have left; running a year with no time steps puts it back to 0.
  Family time_steps =
      Managed<timesteps::Manager>("timesteps", {"time_step", "time_steps"}, &OfOneForm<TimeStep, timesteps::Manager>);
  time_steps.validate.turn = Turn::kAfterTheRest;
  time_steps.build.turn = Turn::kFirst;
  time_steps.reset.turn = Turn::kLast;
  time_steps.clear = [] {
    timesteps::Manager::Instance().RemoveAllObjects();
    timesteps::Manager::Instance().Execute(0);
  };
  rows.push_back(time_steps);
  return rows;
}

bool Has(const std::vector<std::string>& keywords, const std::string& keyword) {
  return std::find(keywords.begin(), keywords.end(), keyword) != keywords.end();
}

// The runs of one step in turn, families of one turn in the order of the table.
std::vector<void (*)()> InTurn(Family::Step Family::*step) {
  std::vector<const Family*> stepped;
  for (const Family& family : Families::All()) {
    if ((family.*step).run != nullptr) stepped.push_back(&family);
  }
  std::stable_sort(stepped.begin(), stepped.end(),
                   [step](const Family* a, const Family* b) { return (a->*step).turn < (b->*step).turn; });
  std::vector<void (*)()> runs;
  for (const Family* family : stepped) runs.push_back((family->*step).run);
  return runs;
}

}  // namespace

const std::vector<Family>& Families::All() {
  static const std::vector<Family> families = Rows();
  return families;
}

const Family* Families::Searched(const std::string& type) {
  for (const Family& family : All()) {
    if (family.find != nullptr && !family.keywords.empty() && family.keywords.front() == type) return &family;
  }
  return nullptr;
}

const Family* Families::Owning(const std::string& keyword) {
  for (const Family& family : All()) {
    if (Has(family.keywords, keyword) || Has(family.kind_keywords, keyword)) return &family;
  }
  return nullptr;
}

void Families::Validate() {
  static const std::vector<void (*)()> runs = InTurn(&Family::validate);
  for (void (*run)() : runs) run();
}

void Families::Build() {
  static const std::vector<void (*)()> runs = InTurn(&Family::build);
  for (void (*run)() : runs) run();
}

void Families::Reset() {
  static const std::vector<void (*)()> runs = InTurn(&Family::reset);
  for (void (*run)() : runs) run();
}

void Families::Clear() {
  for (const Family& family : All()) {
    if (family.clear != nullptr) family.clear();
  }
}

}  // namespace korvel
