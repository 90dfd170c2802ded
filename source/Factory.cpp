#include "Factory.h"

#include "AdditionalPriors/Factory.h"
#include "AgeSizes/Factory.h"
#include "Asserts/Factory.h"
#include "BaseClasses/Factory.h"
#include "Catchabilities/Factory.h"
#include "Categories/Categories.h"
#include "DerivedQuantities/Factory.h"
#include "Estimates/Creators/Factory.h"
#include "InitialisationPhases/Factory.h"
#include "Likelihoods/Factory.h"
#include "MCMC/MCMC.h"
#include "Minimisers/Factory.h"
#include "Model/Model.h"
#include "Observations/Factory.h"
#include "Penalties/Factory.h"
#include "Processes/Factory.h"
#include "Profiles/Manager.h"
#include "Projects/Factory.h"
#include "Reports/Factory.h"
#include "Selectivities/Factory.h"
#include "SizeWeights/Factory.h"
#include "TimeSteps/Manager.h"
#include "Utilities/To.h"

namespace korvel {

std::shared_ptr<base::Object> Factory::Create(std::string& object_type, std::string& sub_type) {
  return CreateForBlock(object_type, sub_type, "");
}

std::shared_ptr<base::Object> Factory::CreateForBlock(std::string& object_type, std::string& sub_type,
                                                      const std::string& type_location) {
  object_type = utilities::ToLowercase(object_type);
  sub_type = utilities::ToLowercase(sub_type);

  if (object_type == "model") return Model::Instance();
  if (object_type == "categories") return Categories::Instance();
  if (object_type == "catchability") return catchabilities::Factory::Create(object_type, sub_type);
  if (object_type == "additional_prior") return additionalpriors::Factory::Create(object_type, sub_type);
  if (object_type == "age_size" || object_type == "age_sizes") return agesizes::Factory::Create(object_type, sub_type);
  if (object_type == "assert") return asserts::Factory::Create(object_type, sub_type);
  if (object_type == "derived_quantity" || object_type == "derived_quantities")
    return derivedquantities::Factory::Create(object_type, sub_type);
  if (object_type == "estimate") return estimates::creators::Factory::Create(object_type, sub_type);
  if (object_type == "initialisation_phase" || object_type == "initialisation_phases")
    return initialisationphases::Factory::Create(object_type, sub_type);
  // A likelihood belongs to nobody: the loader holds it for its block, observations make their own.
  if (object_type == "likelihood") return likelihoods::Factory::Create(sub_type);
  if (object_type == "mcmc") return MCMC::Instance();
  if (object_type == "minimiser") return minimisers::Factory::Create(object_type, sub_type, type_location);
  if (object_type == "observation") return observations::Factory::Create(object_type, sub_type);
  if (object_type == "penalty") return penalties::Factory::Create(object_type, sub_type);
  if (object_type == "process" || object_type == "processes" || object_type == "ageing" ||
      object_type == "maturation" || object_type == "mortality" || object_type == "recruitment")
    return processes::Factory::Create(object_type, sub_type);
  // A profile has one form, whatever its type line says.
  if (object_type == "profile") return base::Factory<Profile, profiles::Manager>::Create();
  if (object_type == "project" || object_type == "projects") return projects::Factory::Create(object_type, sub_type);
  if (object_type == "report") return reports::Factory::Create(object_type, sub_type);
  if (object_type == "selectivity" || object_type == "selectivities")
    return selectivities::Factory::Create(object_type, sub_type);
  if (object_type == "size_weight" || object_type == "size_weights")
    return sizeweights::Factory::Create(object_type, sub_type);
  if (object_type == "time_step" || object_type == "time_steps")
    return base::Factory<TimeStep, timesteps::Manager>::Create();
  return std::shared_ptr<base::Object>();
}

}  // namespace korvel
