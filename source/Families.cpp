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

// The labels of the family's objects, for the message that refuses one it does not hold.
template <typename FamilyManager>
std::vector<std::string> Labels() {
  return FamilyManager::Instance().labels();
}

// A family that the objects finder searches, by its manager's look-up.
template <typename FamilyManager, auto get>
Family Searchable(Family family) {
  family.find = &Find<FamilyManager, get>;
  family.labels = &Labels<FamilyManager>;
  return family;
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

// The same, for a family whose factory makes the kind that the type line names from its table.
template <typename FamilyManager, typename FamilyFactory>
Family Tabled(const char* name, std::vector<std::string> keywords) {
  Family family = Managed<FamilyManager>(name, std::move(keywords), &FromSubType<FamilyFactory>);
  family.sub_types = &FamilyFactory::SubTypes;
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

// The families with rules of their own, each beside its reasons.

// No block makes an ageing error, and the model leaves their manager alone.
Family AgeingErrors() {
  Family family = Managed<ageingerrors::Manager>("ageingerrors", {}, nullptr);
  family.validate.run = family.build.run = family.reset.run = nullptr;
  return family;
}

// An estimate block makes the creator of its estimates. The estimates validate last, since they find their targets
// only in objects that are already valid; they build second, after the time steps, and reset first.
Family Estimates() {
  Family family = Tabled<estimates::Manager, estimates::creators::Factory>("estimates", {"estimate"});
  family.validate.turn = Turn::kLast;
  family.build.turn = Turn::kSecond;
  family.reset.turn = Turn::kFirst;
  family.labels_name_one_block = false;
  return family;
}

// Emptying keeps the running phase index that a test may have left; running no phases puts it back to 0.
Family InitialisationPhases() {
  Family family = Tabled<initialisationphases::Manager, initialisationphases::Factory>(
      "initialisationphases", {"initialisation_phase", "initialisation_phases"});
  family.clear = [] {
    initialisationphases::Manager::Instance().RemoveAllObjects();
    initialisationphases::Manager::Instance().Execute();
  };
  return family;
}

// A likelihood belongs to nobody: the loader holds it for its block, observations make their own.
Family Likelihoods() {
  Family family;
  family.name = "likelihoods";
  family.keywords = {"likelihood"};
  family.make = &FromSubType<likelihoods::Factory>;
  family.sub_types = &likelihoods::Factory::SubTypes;
  return family;
}

// The minimiser factory refuses an unknown type in its own words, at the type line.
Family Minimisers() {
  Family family =
      Managed<minimisers::Manager>("minimisers", {"minimiser"}, &FromKeywordSubTypeAndLocation<minimisers::Factory>);
  family.sub_types = &minimisers::Factory::SubTypes;
  return family;
}

// A process block may also begin with the kind of process, its type line naming the rest.
Family Processes() {
  Family family = Tabled<processes::Manager, processes::Factory>("processes", {"process", "processes"});
  family.kind_keywords = {"ageing", "maturation", "mortality", "recruitment"};
  family.make_from_kind_keyword = &FromKeywordAndSubType<processes::Factory>;
  family.kind_sub_types = &processes::Factory::SubTypes;
  return Searchable<processes::Manager, &processes::Manager::GetProcess>(family);
}

// The time steps validate after the other families (the estimates excepted), build first, so that they hold their
// processes before anything subscribes to them, and reset last. Emptying keeps the running time step index that a
// test may have left; running a year with no time steps puts it back to 0.
Family TimeSteps() {
  Family family =
      Managed<timesteps::Manager>("timesteps", {"time_step", "time_steps"}, &OfOneForm<TimeStep, timesteps::Manager>);
  family.validate.turn = Turn::kAfterTheRest;
  family.build.turn = Turn::kFirst;
  family.reset.turn = Turn::kLast;
  family.clear = [] {
    timesteps::Manager::Instance().RemoveAllObjects();
    timesteps::Manager::Instance().Execute(0);
  };
  return family;
}

std::vector<Family> Rows() {
  return {
      Tabled<additionalpriors::Manager, additionalpriors::Factory>("additionalpriors", {"additional_prior"}),
      Tabled<agesizes::Manager, agesizes::Factory>("agesizes", {"age_size", "age_sizes"}),
      AgeingErrors(),
      Tabled<asserts::Manager, asserts::Factory>("asserts", {"assert"}),
      Searchable<catchabilities::Manager, &catchabilities::Manager::GetCatchability>(
          Tabled<catchabilities::Manager, catchabilities::Factory>("catchabilities", {"catchability"})),
      // The model validates and builds the categories itself, before the partition that they shape.
      Single<Categories>("categories",
                         [] {
                           Categories::Instance()->Clear();
                           Categories::Instance()->set_block_type("");
                         }),
      Tabled<derivedquantities::Manager, derivedquantities::Factory>("derivedquantities",
                                                                     {"derived_quantity", "derived_quantities"}),
      Estimates(),
      InitialisationPhases(),
      Likelihoods(),
      // The MCMC run validates and builds the sampler's settings before its search.
      Single<MCMC>("mcmc", &ClearBlock<MCMC>),
      Minimisers(),
      Single<Model>("model", &ClearBlock<Model>),
      Tabled<observations::Manager, observations::Factory>("observations", {"observation"}),
      Tabled<penalties::Manager, penalties::Factory>("penalties", {"penalty"}),
      Processes(),
      Managed<profiles::Manager>("profiles", {"profile"}, &OfOneForm<Profile, profiles::Manager>),
      Tabled<projects::Manager, projects::Factory>("projects", {"project", "projects"}),
      Tabled<reports::Manager, reports::Factory>("reports", {"report"}),
      Searchable<selectivities::Manager, &selectivities::Manager::GetSelectivity>(
          Tabled<selectivities::Manager, selectivities::Factory>("selectivities", {"selectivity", "selectivities"})),
      // No block reaches the simulates: a simulate would take a project's keywords, which make projects. The model
      // still steps their (empty) manager.
      Tabled<simulates::Manager, simulates::Factory>("simulates", {}),
      Tabled<sizeweights::Manager, sizeweights::Factory>("sizeweights", {"size_weight", "size_weights"}),
      TimeSteps(),
  };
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

bool Family::NamesKind(const std::string& keyword) const { return Has(kind_keywords, keyword); }

std::vector<std::string> Family::SubTypes(const std::string& keyword) const {
  std::vector<std::string> result;
  if (NamesKind(keyword))
    result = kind_sub_types(keyword);
  else if (sub_types != nullptr)
    result = sub_types();
  std::sort(result.begin(), result.end());
  return result;
}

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

std::vector<std::string> Families::SearchedTypes() {
  std::vector<std::string> types;
  for (const Family& family : All()) {
    if (family.find != nullptr && !family.keywords.empty()) types.push_back(family.keywords.front());
  }
  std::sort(types.begin(), types.end());
  return types;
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
